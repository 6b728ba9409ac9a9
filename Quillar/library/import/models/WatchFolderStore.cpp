#include "Quillar/library/import/models/WatchFolderStore.h"

#include <QPointer>
#include <set>
#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/TaskCompletionAwaiter.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/papers/PaperFilenameTemplate.h"
#include "Quillar/papers/PaperRenameService.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

platform::Defaults& defaults() { return platform::Defaults::standard(); }

std::set<std::string> storedSet(const char* key) {
    const auto list = defaults().stringArrayForKey(key);
    return list ? std::set<std::string>(list->begin(), list->end()) : std::set<std::string>{};
}

void storeSet(const char* key, const std::set<std::string>& values) {
    defaults().set(key, platform::PropertyValue(std::vector<std::string>(values.begin(), values.end())));
}

std::string lastPathComponent(const std::string& path) {
    std::string text = fs::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return fs::path(text).filename().string();
}

std::string describe(const std::exception& error) { return error.what(); }

}  // namespace

WatchFolderStore::WatchFolderStore(Functions functions, QObject* parent)
    : QObject(parent), functions_(std::move(functions)) {
    if (!functions_.bookmarks.make) functions_.bookmarks = NotesFolderStore::Bookmarks::live();
    if (!functions_.files.sha1Hex) functions_.files = WatchFolderScan::FileAccess::live();
    if (!functions_.exists)
        functions_.exists = [](const fs::path& path) {
            std::error_code error;
            return fs::exists(fs::symlink_status(path, error));
        };
    folderDisplayName_ = defaults().stringForKey(displayNameKey);
}

WatchFolderStore& WatchFolderStore::shared() {
    static WatchFolderStore* store = new WatchFolderStore();
    return *store;
}

void WatchFolderStore::setFolderDisplayName(std::optional<std::string> name) {
    if (name == folderDisplayName_) return;
    folderDisplayName_ = std::move(name);
    emit folderDisplayNameChanged();
}

void WatchFolderStore::setLastError(std::optional<std::string> error) {
    if (error == lastError_) return;
    lastError_ = std::move(error);
    emit lastErrorChanged();
}

void WatchFolderStore::setLastScanSummary(std::optional<std::string> summary) {
    if (summary == lastScanSummary_) return;
    lastScanSummary_ = std::move(summary);
    emit lastScanSummaryChanged();
}

bool WatchFolderStore::isConfigured() const {
    return folderDisplayName_.has_value() && defaults().dataForKey(bookmarkKey).has_value();
}

void WatchFolderStore::setFolder(const std::string& folder) {
    setLastError(std::nullopt);
    const auto& bookmarks = functions_.bookmarks;
    const bool started = bookmarks.startAccess(folder);
    NotesFolderStore::BookmarkData bytes;
    try {
        bytes = bookmarks.make(folder);
    } catch (...) {
        if (started) bookmarks.stopAccess(folder);
        throw;
    }
    const std::string name = lastPathComponent(folder);
    defaults().set(bookmarkKey, platform::PropertyData{bytes});
    defaults().setString(displayNameKey, name);
    setFolderDisplayName(name);
    setLastScanSummary(std::nullopt);
    if (started) bookmarks.stopAccess(folder);
}

void WatchFolderStore::clear() {
    defaults().remove(bookmarkKey);
    defaults().remove(displayNameKey);
    defaults().remove(legacyFingerprintsKey);
    setFolderDisplayName(std::nullopt);
    setLastError(std::nullopt);
    setLastScanSummary(std::nullopt);
}

std::optional<std::string> WatchFolderStore::resolveBookmark() {
    setLastError(std::nullopt);
    const auto bytes = defaults().dataForKey(bookmarkKey);
    if (!bytes) {
        setFolderDisplayName(std::nullopt);
        return std::nullopt;
    }
    const auto& bookmarks = functions_.bookmarks;
    NotesFolderStore::ResolvedBookmark resolved;
    try {
        resolved = bookmarks.resolve(bytes->bytes);
    } catch (const std::exception& error) {
        setLastError(describe(error));
        return std::nullopt;
    }
    if (resolved.stale) {
        const bool started = bookmarks.startAccess(resolved.path);
        try {
            defaults().set(bookmarkKey, platform::PropertyData{bookmarks.make(resolved.path)});
        } catch (const std::exception& error) {
            if (started) bookmarks.stopAccess(resolved.path);
            setLastError(describe(error));
            return std::nullopt;
        }
        if (started) bookmarks.stopAccess(resolved.path);
    }
    if (!bookmarks.startAccess(resolved.path)) {
        setLastError(L10nCatalog::localizedText("watch_folder.error.access"));
        return std::nullopt;
    }
    const std::string name = lastPathComponent(resolved.path);
    setFolderDisplayName(name);
    defaults().setString(displayNameKey, name);
    return resolved.path;
}

void WatchFolderStore::stopAccess(const std::string& folder) const { functions_.bookmarks.stopAccess(folder); }

QCoro::Task<std::vector<WatchFolderPendingPDF>> WatchFolderStore::scan(bool readData) {
    if (isScanning_) co_return {};
    const auto folder = resolveBookmark();
    if (!folder) co_return {};
    isScanning_ = true;

    WatchFolderScan::Inputs inputs;
    inputs.folder = *folder;
    inputs.processedContent = storedSet(processedContentKey);
    inputs.legacyStatKeys = storedSet(legacyFingerprintsKey);
    inputs.statCache = loadStatCache();
    inputs.readData = readData;
    inputs.locale = LocaleText::currentLocale();

    // The worker holds copies only; the outcome comes back through the main queue.
    auto outcome = std::make_shared<ScanOutcome>();
    auto completion = TaskCompletion::make();
    std::thread([inputs = std::move(inputs), files = functions_.files, outcome, completion] {
        *outcome = WatchFolderScan::scanFolder(inputs, files);
        completion->finishOnMainQueue();
    }).detach();
    const auto bookmarks = functions_.bookmarks;
    QPointer<WatchFolderStore> self(this);
    co_await completion;
    bookmarks.stopAccess(*folder);
    if (!self) co_return {};

    isScanning_ = false;
    if (outcome->listFailed) {
        setLastError(L10nCatalog::localizedText("watch_folder.error.list"));
        co_return {};
    }
    applyOutcome(*outcome);
    co_return std::move(outcome->fresh);
}

void WatchFolderStore::applyOutcome(const ScanOutcome& outcome) {
    if (outcome.skipped > 0)
        defaults().setInteger(renameScanSkipsKey, defaults().integerForKey(renameScanSkipsKey) + outcome.skipped);
    if (!outcome.statCacheAdditions.empty()) {
        auto cache = loadStatCache();
        for (const auto& [key, fingerprint] : outcome.statCacheAdditions) cache[key] = fingerprint;
        platform::PropertyDictionary stored;
        for (const auto& [key, fingerprint] : cache) stored[key] = fingerprint;
        defaults().set(statCacheKey, stored);
    }
    if (!outcome.migratedContentFingerprints.empty() || !outcome.retiredLegacyKeys.empty()) {
        auto processed = storedSet(processedContentKey);
        processed.insert(outcome.migratedContentFingerprints.begin(), outcome.migratedContentFingerprints.end());
        storeSet(processedContentKey, processed);
        auto legacy = storedSet(legacyFingerprintsKey);
        for (const auto& key : outcome.retiredLegacyKeys) legacy.erase(key);
        storeSet(legacyFingerprintsKey, legacy);
    }
    setLastScanSummary(outcome.fresh.empty()
                           ? L10nCatalog::localizedText("watch_folder.scan.none")
                           : L10nCatalog::formattedText("watch_folder.scan.found",
                                                        {FormatArgument(std::int64_t(outcome.fresh.size()))}));
}

std::map<std::string, std::string> WatchFolderStore::loadStatCache() const {
    const auto stored = defaults().dictionaryForKey(statCacheKey);
    if (!stored) return {};
    std::map<std::string, std::string> cache;
    for (const auto& [key, value] : *stored) {
        if (!value.isString()) return {};
        cache[key] = *value.string();
    }
    return cache;
}

void WatchFolderStore::forgetStatEntries(const std::string& fileName) {
    auto cache = loadStatCache();
    const std::string prefix = fileName + "|";
    if (std::erase_if(cache, [&](const auto& entry) { return entry.first.starts_with(prefix); }) == 0) return;
    platform::PropertyDictionary stored;
    for (const auto& [key, fingerprint] : cache) stored[key] = fingerprint;
    defaults().set(statCacheKey, stored);
}

void WatchFolderStore::recordProcessedContent(const std::string& fingerprint) {
    auto processed = storedSet(processedContentKey);
    processed.insert(fingerprint);
    storeSet(processedContentKey, processed);
}

bool WatchFolderStore::isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> WatchFolderStore::renameScannedFiles(const std::string& current,
                                                                const std::string& desired) {
    if (current == desired) return current;
    // The desired name comes from a paper's metadata: anything but one plain name could move the file elsewhere.
    if (!isPlainFileName(desired) || !isPlainFileName(current)) return std::nullopt;
    const auto folder = resolveBookmark();
    if (!folder) return std::nullopt;
    const auto& bookmarks = functions_.bookmarks;

    std::set<std::string> collided;  // names found taken by the move itself
    std::error_code failure;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string final =
            PaperFilenameTemplate::uniqueFileName(desired, maximumNameBytes, [&](const std::string& name) {
                return name != current && (collided.contains(name) || functions_.exists(fs::path(*folder) / name));
            });
        if (final == current) {
            bookmarks.stopAccess(*folder);
            return current;
        }
        if (collided.contains(final)) {
            failure = std::make_error_code(std::errc::file_exists);  // every number up to 999 is taken
            break;
        }
        failure = WatchFolderScan::moveWithoutReplacing(*folder, current, final);
        if (!failure) {
            bookmarks.stopAccess(*folder);
            return final;
        }
        if (failure != std::errc::file_exists) break;
        collided.insert(final);  // made after the check: never replaced, the next number is tried
    }
    recordRenameMoveFailure(failure);
    setLastError(failure.message());
    bookmarks.stopAccess(*folder);
    return std::nullopt;
}

}  // namespace quillar
