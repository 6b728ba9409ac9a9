#pragma once
// Whole-file reads and atomic whole-file writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quillar::platform {

// Writes bytes to a temporary file in the same folder, flushes it to disk and renames it over `path`, so a reader
// sees either the old or the new file, never a part. The folder must exist. Throws FileError.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// Writes bytes like writeFileAtomically but never replaces a file: the temporary file is renamed onto `path` only
// when nothing is there (hard-linked and unlinked where the file system refuses a no-replace rename). False, with
// nothing written, when `path` exists. The folder must exist. Throws FileError.
bool writeFileExclusively(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// Moves a file to `to` unless something is there already (false then, and `from` stays). Both lie on one file
// system. Throws FileError for other failures.
bool moveFileExclusively(const std::filesystem::path& from, const std::filesystem::path& to);

// Reads a whole file with plain reads. Throws FileError when it cannot be read;
// `maxBytes` bounds what is accepted.
std::string readFile(const std::filesystem::path& path, std::size_t maxBytes = std::size_t(1) << 31);

// The file's bytes, or none when it does not exist. Other failures throw FileError.
std::optional<std::string> readFileIfExists(const std::filesystem::path& path,
                                            std::size_t maxBytes = std::size_t(1) << 31);

// Moves a file that could not be read aside, next to itself as "<name>.corrupt-<unix seconds>[-n]",
// so it is kept for inspection and never overwritten. Returns the new path.
std::filesystem::path moveAside(const std::filesystem::path& path);

}  // namespace quillar::platform
