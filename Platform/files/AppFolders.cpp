#include "Platform/files/AppFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>

#include "Platform/files/FileError.h"

namespace quillar::platform {

namespace fs = std::filesystem;

namespace {

std::mutex overrideMutex;
std::optional<fs::path> testRoot;

std::optional<fs::path> root() {
    std::lock_guard lock(overrideMutex);
    return testRoot;
}

fs::path home() {
    const char* h = std::getenv("HOME");
    return h && *h ? fs::path(h) : fs::path("/");
}

fs::path xdg(const char* variable, const char* fallback) {
    const char* v = std::getenv(variable);
    if (v && *v && fs::path(v).is_absolute()) return v;
    return home() / fallback;
}

}  // namespace

void AppFolders::overrideRootForTesting(const std::optional<fs::path>& r) {
    std::lock_guard lock(overrideMutex);
    testRoot = r;
}

fs::path AppFolders::applicationSupport() {
    if (auto r = root()) return *r / "data";
    return xdg("XDG_DATA_HOME", ".local/share");
}

fs::path AppFolders::productFolder() { return applicationSupport() / "Quillar"; }
fs::path AppFolders::lexomirFolder() { return applicationSupport() / "Lexomir"; }

fs::path AppFolders::caches() {
    if (auto r = root()) return *r / "cache" / "Quillar";
    return xdg("XDG_CACHE_HOME", ".cache") / "Quillar";
}

fs::path AppFolders::config() {
    if (auto r = root()) return *r / "config" / "Quillar";
    return xdg("XDG_CONFIG_HOME", ".config") / "Quillar";
}

fs::path AppFolders::privateTemporary() {
    fs::path folder;
    if (auto r = root()) {
        folder = *r / "tmp";
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = fs::path(runtime) / "Quillar";
    } else {
        folder = caches() / "tmp";
    }
    createDirectories(folder, 0700);
    // An existing folder may have been made with looser rights: tighten it.
    ::chmod(folder.c_str(), 0700);
    return folder;
}

fs::path AppFolders::resources() {
    if (const char* v = std::getenv("QUILLAR_RESOURCES_DIR"); v && *v) return v;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "resources";
        if (fs::is_directory(beside)) return beside;
        fs::path shared = exe.parent_path().parent_path() / "share" / "quillar";
        if (fs::is_directory(shared)) return shared;
        return beside;
    }
    return "resources";
}

void createDirectories(const fs::path& folder, unsigned mode) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    if (folder.has_parent_path() && folder.parent_path() != folder) createDirectories(folder.parent_path(), 0755);
    if (::mkdir(folder.c_str(), mode) != 0 && errno != EEXIST) {
        throw FileError("cannot create folder " + folder.string() + ": " + std::strerror(errno));
    }
}

TemporaryFile createPrivateTemporaryFile(const std::string& prefix) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path folder = AppFolders::privateTemporary();
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(rng()));
        fs::path path = folder / (prefix + name);
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return {path, fd};
        if (errno != EEXIST) throw FileError("cannot create temporary file " + path.string() + ": " + std::strerror(errno));
    }
    throw FileError("cannot create a temporary file in " + folder.string());
}

}  // namespace quillar::platform
