#pragma once
// The file operations of the stores that manage folders of files (ink packages, their snapshots and the ink trash),
// behind one interface so that tests can make any one of them fail (CI runs as root, where taking rights away does
// not make a write fail). `SystemFileManager` is the real one; every operation reports a failure as FileError.
//
// Paths are not resolved: a symbolic link is an entry of its own kind and is never followed when asked about, moved,
// copied or removed.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillar::platform {

enum class FileKind { none, regular, directory, symbolicLink, other };

// Every operation of a file manager, as the kind a test may make fail.
enum class FileOperation {
    kind,
    list,
    read,
    write,
    copy,
    clone,
    move,
    replace,
    remove,
    attributes,
    setModificationTime,
    createDirectory,
};

std::string_view rawValue(FileOperation operation);

// The path with "." and ".." components and repeated separators resolved as text (links are not followed) and no
// trailing separator: two spellings of one location give one text.
std::string standardizedPath(const std::filesystem::path& path);

struct FileAttributes {
    FileKind kind = FileKind::none;
    std::uint64_t size = 0;  // bytes of a regular file; whatever the system says for others
    std::chrono::system_clock::time_point modificationTime;
};

class FileManager {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~FileManager() = default;

    // What stands at `path` (none when nothing does). Never throws for a missing entry.
    virtual FileKind kind(const std::filesystem::path& path) = 0;
    // The entries of a folder, not recursive, in no fixed order; names starting with "." only when asked for.
    virtual std::vector<std::filesystem::path> contentsOfDirectory(const std::filesystem::path& folder,
                                                                   bool includeHidden = false) = 0;
    // The whole file; refuses a file larger than `maxBytes` (and a missing one).
    virtual std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) = 0;
    // Temporary file beside `path`, flushed and renamed over it. The folder must exist.
    virtual void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) = 0;
    // Copies a file, a link or a folder with everything in it to `to`, where nothing may stand yet.
    virtual void copyItem(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // A copy-on-write clone of a regular file (FICLONE) to `to`, where nothing may stand yet. Fails where the file
    // system cannot share the blocks (another file system, no reflinks) or for anything but a regular file.
    virtual void cloneFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Moves an entry to `to`, where nothing may stand yet: a rename, or a copy and a removal across file systems.
    virtual void moveItem(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Renames `from` onto `to` in one step, replacing a file at `to` (one file system only).
    virtual void replaceItem(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Removes a file, a link, or a folder with everything in it. A missing entry is a failure.
    virtual void removeItem(const std::filesystem::path& path) = 0;
    // Kind, size and modification time of the entry itself (a link is not followed); a missing entry is a failure.
    virtual FileAttributes attributes(const std::filesystem::path& path) = 0;
    virtual void setModificationTime(const std::filesystem::path& path, TimePoint time) = 0;
    // Creates a folder, with the folders above it when `intermediates`; an existing folder is no failure.
    virtual void createDirectory(const std::filesystem::path& folder, bool intermediates = true) = 0;

    // ---- built on the operations above

    bool exists(const std::filesystem::path& path) { return kind(path) != FileKind::none; }
    bool isDirectory(const std::filesystem::path& path) { return kind(path) == FileKind::directory; }
    // The file's bytes, or none when it is missing, unreadable or larger than `maxBytes`.
    std::optional<std::string> contentsIfReadable(const std::filesystem::path& path, std::size_t maxBytes);
    // The size of a regular file, none for any other entry; throws when the attributes cannot be read.
    std::optional<std::uint64_t> regularFileSize(const std::filesystem::path& path);
};

class SystemFileManager final : public FileManager {
public:
    // The one instance the stores share.
    static std::shared_ptr<SystemFileManager> shared();

    FileKind kind(const std::filesystem::path& path) override;
    std::vector<std::filesystem::path> contentsOfDirectory(const std::filesystem::path& folder,
                                                           bool includeHidden = false) override;
    std::string readFile(const std::filesystem::path& path, std::size_t maxBytes) override;
    void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    void copyItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void cloneFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void moveItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void replaceItem(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void removeItem(const std::filesystem::path& path) override;
    FileAttributes attributes(const std::filesystem::path& path) override;
    void setModificationTime(const std::filesystem::path& path, TimePoint time) override;
    void createDirectory(const std::filesystem::path& folder, bool intermediates = true) override;
};

}  // namespace quillar::platform
