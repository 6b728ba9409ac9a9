// What the index upkeep asks of the index: which stored PDFs still lack blocks.
#include <algorithm>
#include <cctype>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/index/LibraryIndex.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// The ids of the "*.pdf" files (any letter case) of the folder, in path order; an id that could not have been
// written there by the store is left out. Nothing when the folder is missing or cannot be read.
std::vector<std::string> storedPDFIds(const fs::path& folder) {
    std::vector<fs::path> paths;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        paths.push_back(it->path());
    if (error) paths.clear();
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> ids;
    for (const auto& path : paths) {
        std::string extension = path.extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (extension != ".pdf") continue;
        std::string id = path.stem().string();
        if (isSafePathComponent(id)) ids.push_back(std::move(id));
    }
    return ids;
}

}  // namespace

std::vector<std::string> LibraryIndex::blockCount(std::size_t limit, const std::set<std::string>& passOver) {
    if (limit == 0) return {};
    std::vector<std::string> candidates = storedPDFIds(AccountDataRoot::activeRoot() / "files");
    std::vector<std::string> needing;
    std::lock_guard lock(mutex_);
    auto db = openDatabase();
    for (const std::string& fileId : candidates) {
        if (passOver.contains(fileId)) continue;
        bool indexed = false;
        if (db) {
            try {
                indexed = db->queryInteger("SELECT COUNT(*) FROM blocks WHERE fileId = ?", {fileId}) >= 1;
            } catch (const LibraryIndexDatabase::Error&) {
                // A failing count includes the file: building it again is harmless.
            }
        }
        if (indexed) continue;
        needing.push_back(fileId);
        if (needing.size() >= limit) break;
    }
    return needing;
}

}  // namespace quillar
