#include "Quillar/library/import/linked/LinkedFiles.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/import/linked/LinkedBaseFolderCopier.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// The path made absolute, symbolic links resolved as far as it exists, "." and ".." removed.
fs::path standardizedPath(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path), error);
    if (error) resolved = fs::absolute(path).lexically_normal();
    std::string text = resolved.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string lastPathComponent(const std::string& path) {
    std::string text = fs::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return fs::path(text).filename().string();
}

std::string describe(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown error";
}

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
    if (c == "box" || c == "box sync" || startsWith(c, "box-") || startsWith(c, "net.box"))
        return LinkedCloudProvider::box;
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

std::shared_ptr<LinkedFiles> LinkedFiles::make(NotesFolderStore::Bookmarks bookmarks, bool observeAccountChanges) {
    auto manager = std::make_shared<LinkedFiles>(LinkedFilesSettings{}, std::move(bookmarks));
    manager->loadSettings(platform::Defaults::standard().stringForKey(AccountDataRoot::activeAccountIDKey));
    if (observeAccountChanges) {
        std::weak_ptr<LinkedFiles> weak = manager;
        manager->observer_ = NotificationCenter::defaultCenter().addObserver(
            AccountDataRoot::accountDidChangeNotification, &MainQueue::shared(), [weak](const Notification& n) {
                const auto self = weak.lock();
                if (!self) return;
                const auto* id = std::any_cast<std::string>(&n.object);
                self->loadSettings(id ? std::optional<std::string>(*id) : std::nullopt);
            });
    }
    return manager;
}

std::shared_ptr<LinkedFiles> LinkedFiles::shared() {
    static const std::shared_ptr<LinkedFiles> manager = make(liveBookmarks(), true);
    return manager;
}

NotesFolderStore::Bookmarks LinkedFiles::liveBookmarks() {
    NotesFolderStore::Bookmarks bookmarks;
    bookmarks.make = [](const std::string& path) {
        const fs::path absolute = fs::absolute(fs::path(path)).lexically_normal();
        std::error_code error;
        if (!fs::exists(absolute, error))
            throw NotesFolderError(NotesFolderError::Code::bookmarkUnresolvable, absolute.string());
        const std::string text = absolute.string();
        return NotesFolderStore::BookmarkData(text.begin(), text.end());
    };
    bookmarks.resolve = [](const NotesFolderStore::BookmarkData& data) {
        const std::string path(data.begin(), data.end());
        std::error_code error;
        if (path.empty() || !fs::exists(path, error))
            throw NotesFolderError(NotesFolderError::Code::bookmarkUnresolvable, path);
        return NotesFolderStore::ResolvedBookmark{path, false};
    };
    bookmarks.startAccess = [](const std::string&) { return false; };
    bookmarks.stopAccess = [](const std::string&) {};
    return bookmarks;
}

void LinkedFiles::loadSettings(const std::optional<std::string>& accountID) {
    accountID_ = accountID;
    settings_ = accountID ? LinkedFilesSettings::load(*accountID) : LinkedFilesSettings{};
    chooseError_.reset();
    cache_->removeAll();
    changed();
}

void LinkedFiles::updateSettings(const std::optional<std::string>& accountID,
                                 const std::function<void(LinkedFilesSettings&)>& change) {
    if (!accountID) return;
    const bool active = accountID == accountID_;
    LinkedFilesSettings current = active ? settings_ : LinkedFilesSettings::load(*accountID);
    change(current);
    try {
        current.save(*accountID);
    } catch (const std::exception&) {
        // The next change writes the file again.
    }
    if (active) {
        settings_ = std::move(current);
        changed();
    }
}

void LinkedFiles::resetSettings(const std::optional<std::string>& accountID) {
    updateSettings(accountID, [](LinkedFilesSettings& s) { s = LinkedFilesSettings{}; });
}

void LinkedFiles::addRule(const std::optional<std::string>& accountID, const Rule& rule) {
    updateSettings(accountID, [&](LinkedFilesSettings& s) {
        if (std::find(s.rules.begin(), s.rules.end(), rule) == s.rules.end()) s.rules.push_back(rule);
    });
}

void LinkedFiles::replaceBaseBookmark(const std::optional<std::string>& accountID,
                                      const NotesFolderStore::BookmarkData& bytes) {
    updateSettings(accountID, [&](LinkedFilesSettings& s) { s.bookmark = bytes; });
}

void LinkedFiles::handleBaseFolderPick(const FolderPick& result) {
    if (const auto* error = std::get_if<std::exception_ptr>(&result)) {
        chooseError_ = describe(*error);
        changed();
        return;
    }
    const auto& folders = std::get<std::vector<std::string>>(result);
    if (!folders.empty()) setBaseFolder(folders.front());
}

void LinkedFiles::setBaseFolder(const std::string& folder) {
    chooseError_.reset();
    if (!accountID_) {
        changed();
        return;
    }
    NotesFolderStore::BookmarkData bytes;
    try {
        bytes = bookmarks_.make(folder);
    } catch (...) {
        chooseError_ = describe(std::current_exception());
        changed();
        return;
    }
    std::optional<std::string> oldBase;
    if (settings_.bookmark) {
        try {
            oldBase = standardizedPath(bookmarks_.resolve(*settings_.bookmark).path);
        } catch (...) {
        }
    }
    const std::string newBase = standardizedPath(folder);
    updateSettings(accountID_, [&](LinkedFilesSettings& s) {
        if (!oldBase || *oldBase != newBase) {
            s.rules.clear();
            s.located.clear();
        }
        s.bookmark = bytes;
        s.folderName = lastPathComponent(folder);
    });
    cache_->removeAll();
    QuillarAnalytics::trackLinkedFileBaseChosen(textCode(cloudProviderOfPath(folder)));
    DiagnosticsLog::append("linked", "base chosen");
}

void LinkedFiles::forgetBaseFolder() {
    if (accountID_) resetSettings(accountID_);
    cache_->removeAll();
    chooseError_.reset();
    changed();
}

std::optional<int> LinkedFiles::recordLocatedByHand(const RemoteDocument& document, const std::string& file,
                                                    const std::vector<RemoteDocument>& documents) {
    if (!accountID_ || !document.fileID) throw LibraryOpenError::linkedFileNoBase();
    const std::string fileID = *document.fileID;
    const bool started = bookmarks_.startAccess(file);
    struct Stop {
        const NotesFolderStore::Bookmarks& bookmarks;
        const std::string& file;
        bool started;
        ~Stop() {
            if (started) bookmarks.stopAccess(file);
        }
    } stop{bookmarks_, file, started};

    const auto relative = relativePathInBase(file);
    LinkedFilesSettings::Located entry;
    std::optional<Rule> rule;
    if (relative) {
        entry.relative = relative;
        if (document.filePath) rule = LinkedPathResolver::learnRule(*document.filePath, *relative);
    } else {
        entry.bookmark = bookmarks_.make(file);  // a failure leaves the settings as they are
    }
    updateSettings(accountID_, [&](LinkedFilesSettings& s) {
        s.located[fileID] = entry;
        if (rule && std::find(s.rules.begin(), s.rules.end(), *rule) == s.rules.end()) s.rules.push_back(*rule);
    });
    cache_->removeAll();
    QuillarAnalytics::trackLinkedFileResolved("ok", QuillarAnalytics::LinkedFileVia::manual);
    DiagnosticsLog::append(
        "linked", std::string("located by hand · ") + (rule ? "learnt a rule" : "this one only") + " file=" + fileID);
    if (!relative) return std::nullopt;
    return rule ? documentsCoveredByRule(*rule, documents, fileID) : 0;
}

int LinkedFiles::documentsCoveredByRule(const Rule& rule, const std::vector<RemoteDocument>& documents,
                                        const std::string& fileID) {
    static const Regex driveLetter("^[A-Za-z]:[\\\\/]");
    const bool ignoreCase = rule.from.starts_with("\\\\") || driveLetter.hasMatch(utf16(rule.from));
    const std::string from = ignoreCase ? lowercased(rule.from) : rule.from;
    int count = 0;
    for (const auto& document : documents) {
        if (!document.fileID || *document.fileID == fileID || !document.filePath) continue;
        if (!document.fileLinkMode || lowercased(*document.fileLinkMode) != "linked_file") continue;
        const std::string path = ignoreCase ? lowercased(*document.filePath) : *document.filePath;
        if (path.starts_with(from)) ++count;
    }
    return count;
}

std::shared_ptr<LinkedFileCopier> LinkedFiles::makeCopier() {
    const std::optional<std::string> account = accountID_;
    const std::weak_ptr<LinkedFiles> weak = weak_from_this();
    auto learn = [weak, account](const Rule& rule) {
        if (!account) return;
        MainQueue::shared().post([weak, account, rule] {
            if (const auto self = weak.lock()) self->addRule(account, rule);
        });
    };
    auto refreshBase = [weak, account](const NotesFolderStore::BookmarkData& bytes) {
        if (!account) return;
        MainQueue::shared().post([weak, account, bytes] {
            if (const auto self = weak.lock()) self->replaceBaseBookmark(account, bytes);
        });
    };
    return std::make_shared<LinkedBaseFolderCopier>(settings_, bookmarks_, cache_, std::move(learn),
                                                    std::move(refreshBase));
}

std::optional<std::string> LinkedFiles::relativePathInBase(const std::string& file) const {
    if (!settings_.bookmark) return std::nullopt;
    NotesFolderStore::ResolvedBookmark base;
    try {
        base = bookmarks_.resolve(*settings_.bookmark);
    } catch (...) {
        return std::nullopt;
    }
    const bool started = bookmarks_.startAccess(base.path);
    const fs::path basePath = standardizedPath(base.path), filePath = standardizedPath(file);
    if (started) bookmarks_.stopAccess(base.path);

    std::vector<std::string> baseParts, fileParts;
    for (const auto& part : basePath) baseParts.push_back(part.string());
    for (const auto& part : filePath) fileParts.push_back(part.string());
    if (baseParts.size() >= fileParts.size() || !std::equal(baseParts.begin(), baseParts.end(), fileParts.begin()))
        return std::nullopt;
    std::string relative;
    for (std::size_t i = baseParts.size(); i < fileParts.size(); ++i)
        relative += (i > baseParts.size() ? "/" : "") + fileParts[i];
    return relative;
}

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
