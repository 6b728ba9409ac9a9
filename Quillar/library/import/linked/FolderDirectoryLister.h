#pragma once
// Lists a folder below the linked base folder straight from the file system.
#include <filesystem>
#include <optional>
#include <string>

#include "Quillar/library/import/linked/DirectoryLister.h"

namespace quillar {

class FolderDirectoryLister final : public DirectoryLister {
public:
    explicit FolderDirectoryLister(std::filesystem::path base) : base_(std::move(base)) {}

    // Hidden entries are included (placeholders are hidden files). A folder that does not exist (or a path through
    // something that is not a folder) lists as empty; any other failure throws std::filesystem::filesystem_error.
    // A symbolic link is listed as itself: it never counts as a folder.
    std::vector<LinkedDirectoryEntry> list(const std::vector<std::string>& components) override;

    // The entry for a file name as listed: a cloud placeholder ".x.icloud" (at least 9 characters) names "x".
    static std::optional<std::string> placeholderTarget(const std::string& name);

    const std::filesystem::path& base() const { return base_; }

private:
    std::filesystem::path base_;
};

}  // namespace quillar
