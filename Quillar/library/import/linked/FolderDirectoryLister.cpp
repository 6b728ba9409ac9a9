#include "Quillar/library/import/linked/FolderDirectoryLister.h"

#include <cerrno>
#include <optional>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace fs = std::filesystem;

std::optional<std::string> FolderDirectoryLister::placeholderTarget(const std::string& name) {
    static const std::string suffix = ".icloud";
    if (!name.starts_with('.') || !name.ends_with(suffix)) return std::nullopt;
    if (graphemeCount(utf16(name)) < 9) return std::nullopt;  // ".x.icloud" is the shortest
    return name.substr(1, name.size() - 1 - suffix.size());
}

std::vector<LinkedDirectoryEntry> FolderDirectoryLister::list(const std::vector<std::string>& components) {
    fs::path folder = base_;
    for (const auto& component : components) folder /= component;

    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) {
        if (error.value() == ENOENT || error.value() == ENOTDIR) return {};
        throw fs::filesystem_error("cannot list the folder", folder, error);
    }
    std::vector<LinkedDirectoryEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (auto target = placeholderTarget(name)) {
            entries.push_back({std::move(*target), false});
            continue;
        }
        std::error_code statusError;
        const fs::file_status status = it->symlink_status(statusError);
        entries.push_back({name, !statusError && status.type() == fs::file_type::directory});
    }
    if (error) throw fs::filesystem_error("cannot list the folder", folder, error);
    return entries;
}

}  // namespace quillar
