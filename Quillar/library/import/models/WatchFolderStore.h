#pragma once
// The watch folder: one folder of the user's that the library scans, when it asks, for PDFs not handled yet. The
// store keeps the chosen folder (its bookmark in the defaults), publishes its name, the last error and the last
// scan summary, remembers handled PDFs by content fingerprint and renames a file in the folder on request. What
// is imported or renamed, and when a PDF counts as handled, is the library's. Main thread only; the folder scan
// runs on a worker.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/library/import/local/WatchFolderScan.h"
#include "Quillar/notes/NotesFolderStore.h"

namespace quillar {

class WatchFolderStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application has one watch folder.")
    // Empty strings stand for none.
    Q_PROPERTY(QString folderDisplayName READ folderDisplayNameText NOTIFY folderDisplayNameChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(QString lastScanSummary READ lastScanSummaryText NOTIFY lastScanSummaryChanged)
    Q_PROPERTY(bool isConfigured READ isConfigured NOTIFY folderDisplayNameChanged)

public:
    using ScanOutcome = WatchFolderScan::Outcome;

    static constexpr const char* bookmarkKey = "lexomir.watchFolder.bookmark";
    static constexpr const char* displayNameKey = "lexomir.watchFolder.displayName";
    static constexpr const char* processedContentKey = "quillar.watchFolder.processedContent";
    static constexpr const char* statCacheKey = "quillar.watchFolder.statCache";
    static constexpr const char* legacyFingerprintsKey = "lexomir.watchFolder.processedFingerprints";
    static constexpr std::size_t maximumNameBytes = 180;

    struct Functions {
        NotesFolderStore::Bookmarks bookmarks;  // the folder's path when unset
        WatchFolderScan::FileAccess files;      // the live reads when unset
        // Whether a name is taken in the folder; a plain existence test when unset.
        std::function<bool(const std::filesystem::path&)> exists;
    };

    explicit WatchFolderStore(Functions functions = {}, QObject* parent = nullptr);

    // The application's store, made on first use.
    static WatchFolderStore& shared();

    const std::optional<std::string>& folderDisplayName() const { return folderDisplayName_; }
    const std::optional<std::string>& lastError() const { return lastError_; }
    const std::optional<std::string>& lastScanSummary() const { return lastScanSummary_; }
    QString folderDisplayNameText() const { return text(folderDisplayName_); }
    QString lastErrorText() const { return text(lastError_); }
    QString lastScanSummaryText() const { return text(lastScanSummary_); }
    bool isScanning() const { return isScanning_; }

    // A folder is chosen and its bookmark is stored.
    bool isConfigured() const;
    // Remembers the folder; throws when it cannot be bookmarked (nothing is stored then).
    void setFolder(const std::string& folder);
    // Forgets the folder. Handled PDFs and the stat cache stay.
    Q_INVOKABLE void clear();
    // The folder with access started (the caller stops it), or none with the reason in `lastError` (none at all
    // when no folder is chosen).
    std::optional<std::string> resolveBookmark();
    // Gives back the access resolveBookmark started.
    void stopAccess(const std::string& folder) const;
    // The PDFs not handled yet, in file-name order, with their bytes when `readData`. A scan while another runs,
    // and a scan without a folder, find nothing.
    QCoro::Task<std::vector<WatchFolderPendingPDF>> scan(bool readData);
    std::map<std::string, std::string> loadStatCache() const;
    // Drops the stat-cache entries of a file name ("<name>|…"): a renamed file no longer matches them.
    void forgetStatEntries(const std::string& fileName);
    void recordProcessedContent(const std::string& fingerprint);
    // Renames one file of the folder to the desired name, or to the first free numbered variant of it; the name it
    // has afterwards, or none. The desired name must be one plain file name. A file that appears under the chosen
    // name before the move is never replaced.
    std::optional<std::string> renameScannedFiles(const std::string& current, const std::string& desired);

    // One file name: not empty, ".", "..", and without "/" or NUL.
    static bool isPlainFileName(const std::string& name);

signals:
    void folderDisplayNameChanged();
    void lastErrorChanged();
    void lastScanSummaryChanged();

private:
    static QString text(const std::optional<std::string>& value) {
        return value ? QString::fromStdString(*value) : QString();
    }
    void setFolderDisplayName(std::optional<std::string> name);
    void setLastError(std::optional<std::string> error);
    void setLastScanSummary(std::optional<std::string> summary);
    void applyOutcome(const ScanOutcome& outcome);

    Functions functions_;
    std::optional<std::string> folderDisplayName_;
    std::optional<std::string> lastError_;
    std::optional<std::string> lastScanSummary_;
    bool isScanning_ = false;
};

}  // namespace quillar
