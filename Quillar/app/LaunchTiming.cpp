#include "Quillar/app/LaunchTiming.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace {

std::mutex timingMutex;
std::optional<TimePoint> launchDate;
std::optional<TimePoint> (*startReader)() = nullptr;

std::string fileText(const char* path, std::size_t limit) {
    std::ifstream in(path, std::ios::binary);
    std::string text(limit, '\0');
    in.read(text.data(), std::streamsize(limit));
    text.resize(std::size_t(in.gcount()));
    return text;
}

template <typename Number>
std::optional<Number> number(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void LaunchTiming::recordLaunchDate(TimePoint date) {
    std::lock_guard lock(timingMutex);
    if (!launchDate) launchDate = date;
}

std::optional<TimePoint> LaunchTiming::processStartTime(const std::string& statLine, const std::string& systemStat,
                                                        long ticksPerSecond) {
    if (ticksPerSecond <= 0) return std::nullopt;
    auto close = statLine.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // After the command: field 3 (state) onwards; the start time is field 22.
    std::istringstream fields(statLine.substr(close + 1));
    std::string field;
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field)) return std::nullopt;
    }
    auto ticks = number<unsigned long long>(field);
    if (!ticks) return std::nullopt;

    std::optional<long long> boot;
    std::istringstream lines(systemStat);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("btime ", 0) != 0) continue;
        auto value = std::string_view(line).substr(6);
        while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        boot = number<long long>(value);
        break;
    }
    if (!boot) return std::nullopt;
    const long long wholeSeconds = *boot + static_cast<long long>(*ticks / static_cast<unsigned long long>(ticksPerSecond));
    if (wholeSeconds < 1) return std::nullopt;
    const auto micros = static_cast<long long>((*ticks % static_cast<unsigned long long>(ticksPerSecond)) * 1000000ULL /
                                               static_cast<unsigned long long>(ticksPerSecond));
    return TimePoint(std::chrono::seconds(wholeSeconds)) +
           std::chrono::duration_cast<Duration>(std::chrono::microseconds(micros));
}

std::optional<TimePoint> LaunchTiming::processStartTime() {
    if (startReader) return startReader();
    return processStartTime(fileText("/proc/self/stat", 4096), fileText("/proc/stat", 1 << 20), sysconf(_SC_CLK_TCK));
}

std::optional<TimePoint> LaunchTiming::launchStartDate() {
    if (auto start = processStartTime()) return start;
    std::lock_guard lock(timingMutex);
    return launchDate;
}

void LaunchTiming::reportLaunchDuration(TimePoint now) {
    auto start = launchStartDate();
    if (!start) return;
    const double elapsed = std::chrono::duration<double>(now - *start).count();
    if (elapsed <= 0 || elapsed > coldStartWindowSeconds) return;
    QuillarAnalytics::trackColdStart(static_cast<std::int64_t>(elapsed * 1000));
}

void LaunchTiming::resetForTesting() {
    std::lock_guard lock(timingMutex);
    launchDate.reset();
    startReader = nullptr;
}

void LaunchTiming::setProcessStartReaderForTesting(std::optional<TimePoint> (*reader)()) { startReader = reader; }

}  // namespace quillar
