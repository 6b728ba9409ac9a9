#include "Quillar/library/import/LinkedFiles.h"

#include <array>
#include <filesystem>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

std::string trimmedLowercased(const std::string& component) {
    const std::size_t first = component.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = component.find_last_not_of(" \t");
    return lowercased(component.substr(first, last - first + 1));
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

template <std::size_t N>
bool isOneOf(const std::string& text, const std::array<const char*, N>& names) {
    for (const char* name : names)
        if (text == name) return true;
    return false;
}

std::optional<LinkedCloudProvider> providerOfComponent(const std::string& c) {
    if (contains(c, "dropbox")) return LinkedCloudProvider::dropbox;
    if (isOneOf(c, std::array{"google drive", "googledrive", "gdrive", "my drive", "マイドライブ"}) ||
        startsWith(c, "googledrive-") || startsWith(c, "com.google.drive"))
        return LinkedCloudProvider::googleDrive;
    if (contains(c, "onedrive") || contains(c, "skydrive")) return LinkedCloudProvider::oneDrive;
    if (isOneOf(c, std::array{"iclouddrive", "icloud drive", "com~apple~clouddocs", "mobile documents"}))
        return LinkedCloudProvider::iCloudDrive;
    if (c == "box" || c == "box sync" || startsWith(c, "box-") || startsWith(c, "net.box")) return LinkedCloudProvider::box;
    return std::nullopt;
}

}  // namespace

std::string textCode(LinkedCloudProvider provider) {
    switch (provider) {
        case LinkedCloudProvider::dropbox: return "dropbox";
        case LinkedCloudProvider::googleDrive: return "gdrive";
        case LinkedCloudProvider::oneDrive: return "onedrive";
        case LinkedCloudProvider::iCloudDrive: return "icloud";
        case LinkedCloudProvider::box: return "box";
        case LinkedCloudProvider::local: return "local";
        case LinkedCloudProvider::other: return "other";
    }
    return {};
}

LinkedCloudProvider cloudProviderOfPath(const std::string& path) {
    std::string standardized = std::filesystem::path(path).lexically_normal().string();
    if (standardized.size() > 1 && standardized.back() == '/') standardized.pop_back();
    for (const auto& component : std::filesystem::path(standardized))
        if (const auto provider = providerOfComponent(trimmedLowercased(component.string()))) return *provider;
    if (contains(standardized, "/File Provider Storage/") || contains(standardized, "/Library/CloudStorage/"))
        return LinkedCloudProvider::other;
    return LinkedCloudProvider::local;
}

LinkedFiles::LinkedFiles(LinkedFilesSettings settings, NotesFolderStore::Bookmarks bookmarks)
    : settings_(std::move(settings)), bookmarks_(std::move(bookmarks)) {}

std::optional<LinkedCloudProvider> LinkedFiles::baseCloudProvider() const {
    const std::optional<NotesFolderStore::BookmarkData> bookmark = settings().bookmark;
    if (!bookmark) return std::nullopt;
    try {
        // A stale bookmark still answers; it is not renewed here.
        return cloudProviderOfPath(bookmarks_.resolve(*bookmark).path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quillar
