#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <deque>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/help/AppInfo.h"
#include "Quillar/library/MacModelLabel.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

struct LogState {
    std::mutex bufferLock;
    std::deque<std::string> lines;
    // One lock around the file append and the rotation, so lines from several threads neither interleave nor
    // land in a file that is being rotated away.
    std::mutex fileLock;
    std::optional<fs::path> folder;
};

LogState& state() {
    static LogState s;
    return s;
}

std::string trimmed(std::string s) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

std::optional<std::string> readSmallFile(const fs::path& path) {
    try {
        return platform::readFileIfExists(path, 65536);
    } catch (...) {
        return std::nullopt;
    }
}

void moveLegacyFiles(const fs::path& folder) {
    fs::path legacy = platform::AppFolders::caches();
    for (const char* name : {"diagnostics.log", "diagnostics.log.previous"}) {
        std::error_code ec;
        if (fs::exists(legacy / name, ec) && !fs::exists(folder / name, ec)) fs::rename(legacy / name, folder / name, ec);
    }
}

fs::path resolveDirectoryLocked(LogState& s) {
    if (!s.folder) {
        fs::path folder = platform::AppFolders::productFolder() / "Diagnostics";
        try {
            platform::createDirectories(folder);
        } catch (...) {
        }
        moveLegacyFiles(folder);
        s.folder = folder;
    }
    return *s.folder;
}

void writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

void appendToFile(const std::string& line) {
    auto& s = state();
    std::lock_guard lock(s.fileLock);
    fs::path file = resolveDirectoryLocked(s) / "diagnostics.log";
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    writeAll(fd, line + "\n");
    ::close(fd);
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size <= DiagnosticsLog::rotationLimit) return;
    fs::path previous = file;
    previous += ".previous";
    fs::remove(previous, ec);
    fs::rename(file, previous, ec);
}

}  // namespace

std::string DiagnosticsLog::timestamp(TimePoint time) {
    std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::seconds>(time));
    if (time < std::chrono::time_point_cast<std::chrono::seconds>(time)) --t;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

void DiagnosticsLog::append(const std::string& category, const std::string& message) {
    std::string line = timestamp(Clock::shared().now()) + " [" + category + "] " + message;
    auto& s = state();
    {
        std::lock_guard lock(s.bufferLock);
        s.lines.push_back(line);
        while (s.lines.size() > recentLineLimit) s.lines.pop_front();
    }
    appendToFile(line);
}

void DiagnosticsLog::appendFailure(const std::string& category, const std::string& what, const std::string& detail) {
    append(category, "! " + what + (detail.empty() ? "" : " \u00B7 " + detail));
}

std::vector<std::string> DiagnosticsLog::recentLines() {
    auto& s = state();
    std::lock_guard lock(s.bufferLock);
    return {s.lines.begin(), s.lines.end()};
}

fs::path DiagnosticsLog::directory() {
    auto& s = state();
    std::lock_guard lock(s.fileLock);
    return resolveDirectoryLocked(s);
}

void DiagnosticsLog::resetForTesting() {
    auto& s = state();
    std::scoped_lock lock(s.bufferLock, s.fileLock);
    s.lines.clear();
    s.folder.reset();
}

std::vector<std::string> DiagnosticsLog::headerLines() {
    return {
        "app: " + AppInfo::displayName() + " " + AppInfo::shortVersion() + " (" + AppInfo::buildNumber() + ")",
        "edition: " + editionName(),
        "system: " + systemDescription(),
        "device: " + deviceDescription(),
    };
}

std::string DiagnosticsLog::editionName() { return editionName(AppInfo::bundleIdentifier()); }

std::string DiagnosticsLog::editionName(const std::string& bundleIdentifier) {
    std::string folded = caseFolded(bundleIdentifier);
    if (folded.find("zozudu") != std::string::npos) return "Zozudu";
    if (folded.find("lexomir") != std::string::npos) return "Lexomir";
    return "unknown (" + bundleIdentifier + ")";
}

std::string DiagnosticsLog::systemDescription() {
    struct utsname u {};
    std::string release = ::uname(&u) == 0 ? u.release : "";
    return systemDescription(readSmallFile("/etc/os-release").value_or(""), release);
}

std::string DiagnosticsLog::systemDescription(const std::string& osRelease, const std::string& kernelRelease) {
    std::string name = "Linux", version;
    std::size_t start = 0;
    while (start < osRelease.size()) {
        std::size_t end = osRelease.find('\n', start);
        if (end == std::string::npos) end = osRelease.size();
        std::string line = osRelease.substr(start, end - start);
        start = end + 1;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = trimmed(line.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (key == "NAME" && !value.empty()) name = value;
        if (key == "VERSION_ID") version = value;
    }
    std::string text = version.empty() ? name : name + " " + version;
    if (!kernelRelease.empty()) text += " (Linux " + kernelRelease + ")";
    return text;
}

std::string DiagnosticsLog::deviceDescription() {
    if (auto mac = macModelLabel()) return *mac;
    struct utsname u {};
    std::string machine = ::uname(&u) == 0 ? u.machine : "";
    std::optional<std::string> product = readSmallFile("/sys/class/dmi/id/product_name");
    return deviceDescription(product, machine);
}

std::string DiagnosticsLog::deviceDescription(const std::optional<std::string>& productName, const std::string& machine) {
    if (productName) {
        std::string name = trimmed(*productName);
        if (!name.empty()) return name;
    }
    return machine.empty() ? "unknown" : machine;
}

}  // namespace quillar
