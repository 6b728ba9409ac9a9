#pragma once
// The shelf of local PDFs the user has opened from outside the library, as the library and the reader show it:
// the entries of the active account's shelf file whose PDFs still exist, newest first. Main thread only; it
// reloads when the active account changes.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/library/OpenPaper.h"
#include "Quillar/library/import/local/LocalPDFImportBatch.h"
#include "Quillar/library/import/local/LocalPDFShelfEntry.h"

namespace quillar {

class LocalPDFShelf : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application has one shelf.")
    // Each entry as {fileId, title, addedAt, lastOpenedAt} (dates as QDateTime).
    Q_PROPERTY(QVariantList entries READ entriesList NOTIFY entriesChanged)

public:
    struct Functions {
        std::function<std::filesystem::path()> root;               // the active account's data root when none
        std::function<bool(const std::string& fileId)> hasPDF;     // the file store's PDF exists when none
        std::function<TimePoint()> now;                            // the shared clock when none
    };

    explicit LocalPDFShelf(Functions functions = {}, QObject* parent = nullptr);
    ~LocalPDFShelf() override;

    // The application's shelf, made on first use on the main thread.
    static LocalPDFShelf& shared();

    const std::vector<LocalPDFShelfEntry>& entries() const { return entries_; }
    QVariantList entriesList() const;

    // Records the imported papers on the shelf (the file is read anew) and saves; answers them as open papers.
    std::vector<OpenPaper> recordOpened(const std::vector<LocalPDFImportBatch::Item>& items);
    // The entry as an open paper; none when its PDF is gone.
    std::optional<OpenPaper> openPaper(const LocalPDFShelfEntry& entry) const;
    // The paper's PDF is in the file store.
    bool hasPDF(const std::string& fileId) const { return functions_.hasPDF(fileId); }
    // Reads the file anew and marks the paper opened now; saves only when that changed the list (a file that
    // cannot be read, or lacks the paper, is left as it is: one that does not decode is moved aside by the read and
    // nothing is written in its place). True when saved.
    bool markOpened(const std::string& fileId);
    // Writes the entries whose PDFs exist and publishes them; a failed write is logged.
    void save(const std::vector<LocalPDFShelfEntry>& entries);
    // Publishes the entries whose PDFs exist, when they differ from the current ones.
    void publish(const std::vector<LocalPDFShelfEntry>& entries);
    // Reads the file again and publishes it.
    void reload();

signals:
    void entriesChanged();

private:
    Functions functions_;
    std::vector<LocalPDFShelfEntry> entries_;
    std::shared_ptr<ObservationToken> accountObservation_;
};

}  // namespace quillar
