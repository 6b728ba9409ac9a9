#pragma once
// PDFs linked from a folder of the user's choosing: the manager of the base folder and which cloud storage (if any)
// holds a folder.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/core/ObserverList.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/library/import/linked/LinkedFilesSettings.h"
#include "Quillar/library/import/linked/LinkedListerCache.h"
#include "Quillar/notes/NotesFolderStore.h"

namespace quillar {

enum class LinkedCloudProvider { dropbox, googleDrive, oneDrive, iCloudDrive, box, local, other };

// "dropbox", "gdrive", "onedrive", "icloud", "box", "local", "other".
std::string textCode(LinkedCloudProvider provider);

// Judged from the path's text alone (nothing on disk is read).
LinkedCloudProvider cloudProviderOfPath(const std::string& path);

class LinkedFileCopier;
struct RemoteDocument;

// The manager of the linked base folder for the active account: it loads the account's settings when the account
// changes, takes a chosen base folder and files located by hand, learns path rules and hands out copiers. Main
// thread only; copiers call back through the main queue.
class LinkedFiles : public std::enable_shared_from_this<LinkedFiles> {
public:
    using Rule = LinkedPathResolver::Rule;
    // What the folder picker gave: the chosen folders' paths, or its error.
    using FolderPick = std::variant<std::vector<std::string>, std::exception_ptr>;

    // A manager holding fixed settings, with no account and no account observation.
    LinkedFiles(LinkedFilesSettings settings, NotesFolderStore::Bookmarks bookmarks);
    // A manager for the active account (read from the defaults now), following account changes when asked to.
    static std::shared_ptr<LinkedFiles> make(NotesFolderStore::Bookmarks bookmarks, bool observeAccountChanges);
    // The application's manager, made on first use with the live bookmarks and the account observation on.
    static std::shared_ptr<LinkedFiles> shared();
    // Bookmarks of files and folders: the item's absolute path. Resolving fails when nothing is there any more and
    // never reports staleness; access needs no grant here.
    static NotesFolderStore::Bookmarks liveBookmarks();

    const std::optional<std::string>& accountID() const { return accountID_; }
    LinkedFilesSettings settings() const { return settings_; }
    // The description of the last failure to take a chosen base folder.
    const std::optional<std::string>& chooseError() const { return chooseError_; }
    const std::shared_ptr<LinkedListerCache>& listerCache() const { return cache_; }

    // Called after every change of the account id, the settings or the choose error.
    std::uint64_t addObserver(std::function<void()> observer) { return observers_.add(std::move(observer)); }
    void removeObserver(std::uint64_t token) { observers_.remove(token); }

    // Publishes the account and its stored settings (the empty ones without an account), clears the choose error
    // and empties the lister cache.
    void loadSettings(const std::optional<std::string>& accountID);
    void handleBaseFolderPick(const FolderPick& result);
    // Choosing the folder already in use keeps the learnt rules and located files; another folder drops them.
    void setBaseFolder(const std::string& folder);
    void forgetBaseFolder();
    // Remembers where the user found the document's file. Inside the base folder it is kept by its relative path
    // and may teach a rule: the answer is then the number of other documents that rule reaches (0 without one).
    // Outside, the file's own bookmark is kept and the answer is none. Throws LibraryOpenError linkedFileNoBase
    // without an account or file id, and the bookmark error when an outside file cannot be bookmarked.
    std::optional<int> recordLocatedByHand(const RemoteDocument& document, const std::string& file,
                                           const std::vector<RemoteDocument>& documents);
    // Other linked documents whose stored path begins with the rule's `from` (without regard to case for a
    // drive-letter or network-share prefix).
    static int documentsCoveredByRule(const Rule& rule, const std::vector<RemoteDocument>& documents,
                                      const std::string& fileID);
    // A copier over a snapshot of the settings, the shared lister cache and callbacks that store learnt rules and
    // refreshed base bookmarks for the account active now, if this manager still exists.
    std::shared_ptr<LinkedFileCopier> makeCopier();
    // The file's path below the base folder (symbolic links resolved), components joined with "/"; none outside it,
    // for the base folder itself, or without a resolvable base folder.
    std::optional<std::string> relativePathInBase(const std::string& file) const;

    // The one way the settings are written: the account's current settings (published or stored) changed, saved
    // (a failed save is ignored) and published when the account is the active one. Nothing without an account.
    void updateSettings(const std::optional<std::string>& accountID,
                        const std::function<void(LinkedFilesSettings&)>& change);
    void resetSettings(const std::optional<std::string>& accountID);
    // Appends the rule unless an equal one is stored.
    void addRule(const std::optional<std::string>& accountID, const Rule& rule);
    void replaceBaseBookmark(const std::optional<std::string>& accountID, const NotesFolderStore::BookmarkData& bytes);

    // The kind of storage that holds the base folder; none without a base folder or when its bookmark does not
    // resolve (the failure is not reported: this only feeds diagnostics).
    std::optional<LinkedCloudProvider> baseCloudProvider() const;

private:
    void changed() { observers_.notify(); }

    std::optional<std::string> accountID_;
    LinkedFilesSettings settings_;
    std::optional<std::string> chooseError_;
    NotesFolderStore::Bookmarks bookmarks_;
    std::shared_ptr<LinkedListerCache> cache_ = std::make_shared<LinkedListerCache>();
    std::shared_ptr<ObservationToken> observer_;
    ObserverList<> observers_;
};

}  // namespace quillar
