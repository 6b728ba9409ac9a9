#include "Quillar/library/import/linked/LinkedBaseFolderCopier.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"

namespace quillar {

namespace fs = std::filesystem;
using Kind = LinkedBaseFolderCopier::LinkedFailure::Kind;

namespace {

// Stops security-scoped access on every way out of a route.
class AccessScope {
public:
    AccessScope(const NotesFolderStore::Bookmarks& bookmarks, std::string path)
        : bookmarks_(bookmarks), path_(std::move(path)), started_(bookmarks.startAccess(path_)) {}
    ~AccessScope() { stop(); }
    void stop() {
        if (started_) bookmarks_.stopAccess(path_);
        started_ = false;
    }

private:
    const NotesFolderStore::Bookmarks& bookmarks_;
    std::string path_;
    bool started_;
};

// The file name a stored attachment path ends in: its last non-empty piece, split at "/" and "\\". The prefix of a
// path relative to the attachment base is not part of the name shown.
std::optional<std::string> attachmentPathFileName(std::optional<std::string> path) {
    if (!path) return std::nullopt;
    constexpr auto prefix = LinkedPathResolver::attachmentsPrefix;
    if (path->starts_with(prefix)) path->erase(0, prefix.size());
    std::optional<std::string> last;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path->size(); ++i) {
        if (i < path->size() && (*path)[i] != '/' && (*path)[i] != '\\') continue;
        if (i > start) last = path->substr(start, i - start);
        start = i + 1;
    }
    return last;
}

LibraryOpenError openError(Kind kind, const std::optional<std::string>& name) {
    switch (kind) {
        case Kind::noBase: return LibraryOpenError::linkedFileNoBase();
        case Kind::notFound:
        case Kind::unsafe: return LibraryOpenError::linkedFileNotFound(name);
        case Kind::noPermission: return LibraryOpenError::linkedFileNoPermission();
        case Kind::unreadable: return LibraryOpenError::linkedFileUnreadable(name);
    }
    return LibraryOpenError::linkedFileNotFound(name);
}

QuillarAnalytics::LinkedFileVia analyticsVia(LinkedPathResolver::Via via) {
    switch (via) {
        case LinkedPathResolver::Via::relative: return QuillarAnalytics::LinkedFileVia::relative;
        case LinkedPathResolver::Via::learned: return QuillarAnalytics::LinkedFileVia::learned;
        case LinkedPathResolver::Via::suffix: return QuillarAnalytics::LinkedFileVia::suffix;
    }
    return QuillarAnalytics::LinkedFileVia::relative;
}

// The base folder with the non-empty "/"-separated pieces of a relative path appended.
fs::path appended(fs::path base, const std::string& relative) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i < relative.size() && relative[i] != '/') continue;
        if (i > start) base /= relative.substr(start, i - start);
        start = i + 1;
    }
    return base;
}

bool startsWithPDFHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char head[5] = {};
    in.read(head, sizeof head);
    return in.gcount() == 5 && std::string_view(head, 5) == "%PDF-";
}

void removeQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

LinkedBaseFolderCopier::LinkedFailure::LinkedFailure(Kind kind) : Error("linked file: " + text(kind)), kind_(kind) {}

std::string LinkedBaseFolderCopier::LinkedFailure::text(Kind kind) {
    switch (kind) {
        case Kind::noBase: return "no_base";
        case Kind::notFound: return "not_found";
        case Kind::unsafe: return "unsafe";
        case Kind::noPermission: return "no_permission";
        case Kind::unreadable: return "unreadable";
    }
    return {};
}

LinkedBaseFolderCopier::LinkedBaseFolderCopier(LinkedFilesSettings settings, NotesFolderStore::Bookmarks bookmarks,
                                               std::shared_ptr<LinkedListerCache> cache,
                                               std::function<void(const LinkedPathResolver::Rule&)> learn,
                                               std::function<void(const NotesFolderStore::BookmarkData&)> refreshBase)
    : settings_(std::move(settings)),
      bookmarks_(std::move(bookmarks)),
      cache_(std::move(cache)),
      learn_(std::move(learn)),
      refreshBase_(std::move(refreshBase)) {}

LinkedFileCopy LinkedBaseFolderCopier::copy(const std::string& fileID, const std::optional<std::string>& attachmentPath,
                                            const fs::path& destination) {
    try {
        auto copied = locate(fileID, attachmentPath,
                             [&](const fs::path& source, Via via) { return copyChecked(source, via, destination); });
        QuillarAnalytics::trackLinkedFileResolved("ok", copied.via);
        DiagnosticsLog::append("linked", "copied · via=" + QuillarAnalytics::rawValue(copied.via) + " file=" + fileID);
        return copied;
    } catch (const LinkedFailure& failure) {
        const std::string text = LinkedFailure::text(failure.kind());
        QuillarAnalytics::trackLinkedFileResolved(text, std::nullopt);
        DiagnosticsLog::append("linked", "not copied · " + text + " file=" + fileID);
        throw openError(failure.kind(), attachmentPathFileName(attachmentPath));
    }
}

LinkedFileCopier::Stamp LinkedBaseFolderCopier::sourceStamp(const std::string& fileID,
                                                            const std::optional<std::string>& attachmentPath) {
    const auto measured = locate(fileID, attachmentPath, [](const fs::path& source, Via via) {
        const Stamp stamp = stampOf(source);
        return LinkedFileCopy{via, stamp.size, stamp.mtime};
    });
    return Stamp{measured.size, measured.mtime};
}

LinkedFileCopy LinkedBaseFolderCopier::locate(const std::string& fileID,
                                              const std::optional<std::string>& attachmentPath, const Action& action) {
    const auto entry = settings_.located.find(fileID);
    if (entry == settings_.located.end() || !entry->second.bookmark)
        return viaBaseFolder(fileID, attachmentPath, action);

    NotesFolderStore::ResolvedBookmark resolved;
    try {
        resolved = bookmarks_.resolve(*entry->second.bookmark);  // its stale flag is not acted upon
    } catch (...) {
        if (!settings_.bookmark) throw LinkedFailure(Kind::noPermission);
        return viaBaseFolder(fileID, attachmentPath, action);
    }
    {
        AccessScope access(bookmarks_, resolved.path);
        if (existsOrPlaceholder(resolved.path)) return action(resolved.path, Via::manual);
    }
    if (!settings_.bookmark) throw LinkedFailure(Kind::notFound);
    return viaBaseFolder(fileID, attachmentPath, action);
}

LinkedFileCopy LinkedBaseFolderCopier::viaBaseFolder(const std::string& fileID,
                                                     const std::optional<std::string>& attachmentPath,
                                                     const Action& action) {
    if (!settings_.bookmark) throw LinkedFailure(Kind::noBase);
    NotesFolderStore::ResolvedBookmark resolved;
    try {
        resolved = bookmarks_.resolve(*settings_.bookmark);
    } catch (...) {
        throw LinkedFailure(Kind::noPermission);
    }
    const fs::path base = resolved.path;
    AccessScope access(bookmarks_, resolved.path);
    if (!isReachableFolder(base)) throw LinkedFailure(Kind::noPermission);
    if (resolved.stale) {
        try {
            if (refreshBase_) refreshBase_(bookmarks_.make(resolved.path));
        } catch (...) {
            // The old bytes still resolve; the next copy tries again.
        }
    }
    if (auto candidate = locatedCandidate(fileID, base); candidate && existsOrPlaceholder(*candidate))
        return action(*candidate, Via::manual);

    const auto lister = cache_->lister(base);
    LinkedPathResolver::Outcome outcome;
    try {
        outcome = LinkedPathResolver::resolve(attachmentPath.value_or(""), lister.get(), settings_.rules);
    } catch (...) {
        throw LinkedFailure(Kind::noPermission);
    }
    using OutcomeKind = LinkedPathResolver::Outcome::Kind;
    switch (outcome.kind) {
        case OutcomeKind::noBase: throw LinkedFailure(Kind::noBase);
        case OutcomeKind::invalid:
        case OutcomeKind::notFound:
            // A file added since the folders were listed is seen on the next attempt.
            cache_->removeAll();
            throw LinkedFailure(Kind::notFound);
        case OutcomeKind::unsafe: throw LinkedFailure(Kind::unsafe);
        case OutcomeKind::found: break;
    }
    // Learnt before the action, so that the rule stays even when the copy then fails.
    if (outcome.learnt && learn_) learn_(*outcome.learnt);
    return action(appended(base, outcome.path), analyticsVia(outcome.via));
}

std::optional<fs::path> LinkedBaseFolderCopier::locatedCandidate(const std::string& fileID,
                                                                 const fs::path& base) const {
    const auto entry = settings_.located.find(fileID);
    if (entry == settings_.located.end() || !entry->second.relative) return std::nullopt;
    const std::string& relative = *entry->second.relative;
    // The settings file can be edited by hand: a path that climbs out of the base folder is not followed.
    if (LinkedPathResolver::isUnsafe(relative)) return std::nullopt;
    const fs::path candidate = appended(base, relative);
    std::error_code error;
    const std::string canonicalBase = fs::weakly_canonical(base, error).string();
    if (error) return std::nullopt;
    const std::string canonicalCandidate = fs::weakly_canonical(candidate, error).string();
    if (error || !canonicalCandidate.starts_with(canonicalBase + "/")) return std::nullopt;
    return candidate;
}

LinkedFileCopy LinkedBaseFolderCopier::copyChecked(const fs::path& source, Via via, const fs::path& destination) {
    removeQuietly(destination);
    platform::createDirectories(destination.parent_path());
    // A plain copy: a file present only as a cloud placeholder cannot be brought down here and fails as unreadable.
    std::error_code error;
    if (!fs::copy_file(source, destination, fs::copy_options::overwrite_existing, error) || error) {
        removeQuietly(destination);
        throw LinkedFailure(Kind::unreadable);
    }
    if (!startsWithPDFHeader(destination)) {
        removeQuietly(destination);
        throw LinkedFailure(Kind::unreadable);
    }
    const Stamp stamp = stampOf(source);
    return LinkedFileCopy{via, stamp.size, stamp.mtime};
}

LinkedFileCopier::Stamp LinkedBaseFolderCopier::stampOf(const fs::path& source) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0) return {};
    const std::int64_t milliseconds =
        std::int64_t(info.st_mtim.tv_sec) * 1000 + (std::int64_t(info.st_mtim.tv_nsec) + 500000) / 1000000;
    return Stamp{std::int64_t(info.st_size), milliseconds};
}

bool LinkedBaseFolderCopier::existsOrPlaceholder(const fs::path& path) {
    std::error_code error;
    if (fs::exists(path, error)) return true;
    return fs::exists(path.parent_path() / ("." + path.filename().string() + ".icloud"), error);
}

bool LinkedBaseFolderCopier::isReachableFolder(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && ::access(folder.c_str(), R_OK | X_OK) == 0;
}

}  // namespace quillar
