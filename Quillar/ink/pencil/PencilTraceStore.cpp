#include "Quillar/ink/pencil/PencilTraceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace fs = std::filesystem;

PencilTraceStore& PencilTraceStore::shared() {
    static const std::shared_ptr<PencilTraceStore> store =
        make(std::make_shared<SerialQueue>(queueLabel, SerialQueue::Priority::utility), Clock::shared());
    return *store;
}

std::shared_ptr<PencilTraceStore> PencilTraceStore::make(std::shared_ptr<SerialQueue> queue, const Clock& clock) {
    return std::shared_ptr<PencilTraceStore>(new PencilTraceStore(std::move(queue), clock));
}

PencilTraceStore::PencilTraceStore(std::shared_ptr<SerialQueue> queue, const Clock& clock)
    : queue_(std::move(queue)), clock_(clock) {}

std::string PencilTraceStore::timestamp(TimePoint time) {
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(millis);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int((millis - seconds).count()));
    return buf;
}

void PencilTraceStore::append(const std::string& message) {
    std::string line = timestamp(clock_.now()) + " " + message;
    bool schedule = false;
    {
        std::lock_guard lock(lock_);
        recent_.push_back(line);
        while (recent_.size() > recentLimit) recent_.pop_front();
        pending_.push_back(std::move(line));
        if (!flushScheduled_) flushScheduled_ = schedule = true;
    }
    if (!schedule) return;
    const std::weak_ptr<PencilTraceStore> weak = weak_from_this();
    queue_->asyncAfter(flushDelay, [weak] {
        if (const auto store = weak.lock()) store->flush();
    });
}

void PencilTraceStore::flush() {
    std::vector<std::string> lines;
    fs::path folder;
    {
        std::lock_guard lock(lock_);
        flushScheduled_ = false;
        lines.swap(pending_);
        if (lines.empty()) return;
        folder = directoryOverride_ ? *directoryOverride_ : fs::path();
    }
    if (folder.empty()) folder = DiagnosticsLog::directory();
    const fs::path file = folder / logName;
    std::string text;
    for (const auto& line : lines) text += line + "\n";

    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
            if (n <= 0) break;  // the batch is lost; the trace goes on
            written += std::size_t(n);
        }
        ::close(fd);
    } else {
        try {
            std::error_code ignored;
            fs::create_directories(folder, ignored);
            platform::writeFileAtomically(file, text);
        } catch (...) {
        }
    }

    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error || size <= rotationLimit) return;
    const fs::path previous = fs::path(file).concat(".previous");
    fs::remove(previous, error);
    fs::rename(file, previous, error);
}

std::vector<std::string> PencilTraceStore::recentLines() const {
    std::lock_guard lock(lock_);
    return {recent_.begin(), recent_.end()};
}

std::optional<fs::path> PencilTraceStore::directoryOverride() const {
    std::lock_guard lock(lock_);
    return directoryOverride_;
}

void PencilTraceStore::setDirectoryOverride(std::optional<fs::path> folder) {
    std::lock_guard lock(lock_);
    directoryOverride_ = std::move(folder);
}

fs::path PencilTraceStore::directory() const {
    if (auto folder = directoryOverride()) return *folder;
    return DiagnosticsLog::directory();
}

fs::path PencilTraceStore::logURL() const { return directory() / logName; }

fs::path PencilTraceStore::previousLogURL() const { return fs::path(logURL()).concat(".previous"); }

}  // namespace quillar
