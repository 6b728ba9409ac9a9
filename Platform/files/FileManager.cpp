#include "Platform/files/FileManager.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"

namespace quillar::platform {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw FileError(std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

[[noreturn]] void fail(const char* what, const fs::path& path, const std::error_code& error) {
    throw FileError(std::string(what) + " " + path.string() + ": " + error.message());
}

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::directory;
    if (S_ISLNK(mode)) return FileKind::symbolicLink;
    return FileKind::other;
}

std::chrono::system_clock::time_point timeOf(const struct timespec& t) {
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(seconds(t.tv_sec) + nanoseconds(t.tv_nsec)));
}

// The device a path lives on: its own, or for a path not yet there its folder's.
std::optional<dev_t> deviceOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return st.st_dev;
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &st) == 0) return st.st_dev;
    return std::nullopt;
}

}  // namespace

std::string_view rawValue(FileOperation operation) {
    switch (operation) {
        case FileOperation::kind: return "kind";
        case FileOperation::list: return "list";
        case FileOperation::read: return "read";
        case FileOperation::write: return "write";
        case FileOperation::copy: return "copy";
        case FileOperation::clone: return "clone";
        case FileOperation::move: return "move";
        case FileOperation::replace: return "replace";
        case FileOperation::remove: return "remove";
        case FileOperation::attributes: return "attributes";
        case FileOperation::setModificationTime: return "setModificationTime";
        case FileOperation::createDirectory: return "createDirectory";
    }
    return "";
}

std::string standardizedPath(const fs::path& path) {
    fs::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal.parent_path() != normal)
        normal = normal.parent_path();
    return normal.string();
}

// ---- FileManager

std::optional<std::string> FileManager::contentsIfReadable(const fs::path& path, std::size_t maxBytes) {
    try {
        return readFile(path, maxBytes);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> FileManager::regularFileSize(const fs::path& path) {
    FileAttributes found = attributes(path);
    if (found.kind != FileKind::regular) return std::nullopt;
    return found.size;
}

// ---- SystemFileManager

std::shared_ptr<SystemFileManager> SystemFileManager::shared() {
    static const auto instance = std::make_shared<SystemFileManager>();
    return instance;
}

FileKind SystemFileManager::kind(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // Something unreachable may still stand there; only a plain absence is "none".
        return errno == ENOENT || errno == ENOTDIR ? FileKind::none : FileKind::other;
    }
    return kindOf(st.st_mode);
}

std::vector<fs::path> SystemFileManager::contentsOfDirectory(const fs::path& folder, bool includeHidden) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) fail("cannot list", folder, error);
    std::vector<fs::path> entries;
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) fail("cannot list", folder, error);
        const std::string name = it->path().filename().string();
        if (!includeHidden && !name.empty() && name.front() == '.') continue;
        entries.push_back(it->path());
    }
    if (error) fail("cannot list", folder, error);
    return entries;
}

std::string SystemFileManager::readFile(const fs::path& path, std::size_t maxBytes) {
    return platform::readFile(path, maxBytes);
}

void SystemFileManager::writeFileAtomically(const fs::path& path, std::string_view bytes) {
    platform::writeFileAtomically(path, bytes);
}

void SystemFileManager::copyItem(const fs::path& from, const fs::path& to) {
    if (kind(to) != FileKind::none) fail("cannot copy onto", to, EEXIST);
    std::error_code error;
    switch (kind(from)) {
        case FileKind::none: fail("cannot copy", from, ENOENT);
        case FileKind::symbolicLink: fs::copy_symlink(from, to, error); break;
        case FileKind::directory: fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error); break;
        default: fs::copy_file(from, to, fs::copy_options::none, error); break;
    }
    if (error) fail("cannot copy", from, error);
}

void SystemFileManager::cloneFile(const fs::path& from, const fs::path& to) {
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (source < 0) fail("cannot open", from, errno);
    struct stat st {};
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(source);
        fail("cannot clone", from, error);
    }
    int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (target < 0) {
        int error = errno;
        ::close(source);
        fail("cannot create", to, error);
    }
    int result = ::ioctl(target, FICLONE, source);
    int error = errno;
    ::close(source);
    ::close(target);
    if (result != 0) {
        ::unlink(to.c_str());
        fail("cannot clone", from, error);
    }
}

void SystemFileManager::moveItem(const fs::path& from, const fs::path& to) {
    if (kind(from) == FileKind::none) fail("cannot move", from, ENOENT);
    try {
        if (!moveFileExclusively(from, to)) fail("cannot move onto", to, EEXIST);
        return;
    } catch (const FileError&) {
        auto source = deviceOf(from);
        auto target = deviceOf(to);
        if (!source || !target || *source == *target) throw;
    }
    // Another file system: a copy, then the source goes; a source that stays takes its copy back.
    copyItem(from, to);
    std::error_code error;
    fs::remove_all(from, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(to, ignored);
        fail("cannot remove", from, error);
    }
}

void SystemFileManager::replaceItem(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) fail("cannot rename onto", to, errno);
}

void SystemFileManager::removeItem(const fs::path& path) {
    if (kind(path) == FileKind::none) fail("cannot remove", path, ENOENT);
    std::error_code error;
    fs::remove_all(path, error);
    if (error) fail("cannot remove", path, error);
}

FileAttributes SystemFileManager::attributes(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) fail("cannot read the attributes of", path, errno);
    return {kindOf(st.st_mode), std::uint64_t(st.st_size), timeOf(st.st_mtim)};
}

void SystemFileManager::setModificationTime(const fs::path& path, TimePoint time) {
    using namespace std::chrono;
    auto since = duration_cast<nanoseconds>(time.time_since_epoch());
    auto secondsPart = floor<seconds>(since);
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(secondsPart.count());
    times[1].tv_nsec = long((since - secondsPart).count());
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        fail("cannot set the modification time of", path, errno);
}

void SystemFileManager::createDirectory(const fs::path& folder, bool intermediates) {
    if (intermediates) {
        createDirectories(folder);
    } else if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        fail("cannot create folder", folder, errno);
    }
    // mkdir reports an existing file the same as an existing folder.
    if (kind(folder) != FileKind::directory) fail("cannot create folder", folder, EEXIST);
}

}  // namespace quillar::platform
