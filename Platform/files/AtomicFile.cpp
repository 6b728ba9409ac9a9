#include "Platform/files/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "Platform/files/FileError.h"

namespace quillar::platform {

namespace fs = std::filesystem;

namespace {

std::string reason(const fs::path& path, const char* what) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

std::string randomSuffix() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char* hex = "0123456789abcdef";
    std::string s;
    auto v = rng();
    for (int i = 0; i < 12; ++i, v >>= 4) s += hex[v & 15];
    return s;
}

void writeAll(int fd, std::string_view bytes, const fs::path& path) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(reason(path, "cannot write"));
        }
        p += n;
        left -= std::size_t(n);
    }
}

// A flushed temporary file beside `path` holding the bytes; the caller renames or removes it.
fs::path writeTemporaryBeside(const fs::path& path, std::string_view bytes, unsigned mode) {
    fs::path tmp = path;
    tmp += ".tmp-" + randomSuffix();
    // A name near the file systems' 255-byte limit leaves no room for the suffix: use a short hidden name.
    if (tmp.filename().string().size() > 255) tmp = path.parent_path() / (".tmp-" + randomSuffix());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw FileError(reason(tmp, "cannot create"));
    try {
        writeAll(fd, bytes, tmp);
        if (::fsync(fd) != 0) throw FileError(reason(tmp, "cannot flush"));
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    ::close(fd);
    return tmp;
}

// Makes a rename in the folder of `path` durable.
void syncFolderOf(const fs::path& path) {
    int dir = ::open(path.has_parent_path() ? path.parent_path().c_str() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

enum class Placed { moved, targetExists };

// Renames `from` onto `to` only when nothing is at `to`. File systems without the no-replace flag get a hard link,
// which fails as well when the target exists, and then lose the old name.
Placed renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Placed::moved;
    if (errno == EEXIST) return Placed::targetExists;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) throw FileError(reason(to, "cannot move onto"));
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return Placed::targetExists;
        throw FileError(reason(to, "cannot link"));
    }
    if (::unlink(from.c_str()) != 0) {
        auto message = reason(from, "cannot remove");
        ::unlink(to.c_str());
        throw FileError(message);
    }
    return Placed::moved;
}

}  // namespace

void writeFileAtomically(const fs::path& path, std::string_view bytes, unsigned mode) {
    fs::path tmp = writeTemporaryBeside(path, bytes, mode);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        auto message = reason(path, "cannot replace");
        ::unlink(tmp.c_str());
        throw FileError(message);
    }
    syncFolderOf(path);
}

bool writeFileExclusively(const fs::path& path, std::string_view bytes, unsigned mode) {
    fs::path tmp = writeTemporaryBeside(path, bytes, mode);
    Placed placed;
    try {
        placed = renameWithoutReplacing(tmp, path);
    } catch (...) {
        ::unlink(tmp.c_str());
        throw;
    }
    if (placed == Placed::targetExists) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool moveFileExclusively(const fs::path& from, const fs::path& to) {
    if (renameWithoutReplacing(from, to) == Placed::targetExists) return false;
    syncFolderOf(to);
    return true;
}

std::optional<std::string> readFileIfExists(const fs::path& path, std::size_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw FileError(reason(path, "cannot open"));
    }
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            throw FileError(reason(path, "cannot read"));
        }
        if (n == 0) break;
        if (out.size() + std::size_t(n) > maxBytes) {
            ::close(fd);
            throw FileError("file too large: " + path.string());
        }
        out.append(buf, std::size_t(n));
    }
    ::close(fd);
    return out;
}

std::string readFile(const fs::path& path, std::size_t maxBytes) {
    auto bytes = readFileIfExists(path, maxBytes);
    if (!bytes) {
        errno = ENOENT;
        throw FileError(reason(path, "cannot open"));
    }
    return std::move(*bytes);
}

fs::path moveAside(const fs::path& path) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
    fs::path base = path;
    base += ".corrupt-" + std::to_string(seconds);
    fs::path target = base;
    for (int n = 1; fs::exists(target); ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) throw FileError("cannot move aside " + path.string() + ": " + ec.message());
    return target;
}

}  // namespace quillar::platform
