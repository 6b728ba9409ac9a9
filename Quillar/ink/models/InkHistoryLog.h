#pragma once
// The ink history of the open paper as the history sheet shows it: the entries of the sidecar the page ink document
// holds, newest first, and the pages whose page file keeps a previous generation (which the sheet can offer to put
// back). The log holds nothing of its own: its document refreshes it whenever it holds a freshly loaded or written
// sidecar. Main thread only; QML binds to the two properties.
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <set>
#include <vector>

#include "Quillar/ink/storage/InkHistoryEntry.h"

namespace quillar {

class InkHistoryLog : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each page ink document owns its history log.")
    // Each entry a map: id, at (date), action (its raw text), pageIndex, actorLabel.
    Q_PROPERTY(QVariantList entries READ entriesList NOTIFY entriesChanged)
    Q_PROPERTY(QVariantList pagesWithPreviousGeneration READ pagesWithPreviousGenerationList NOTIFY
                   pagesWithPreviousGenerationChanged)

public:
    explicit InkHistoryLog(QObject* parent = nullptr);

    const std::vector<InkHistoryEntry>& entries() const { return entries_; }
    const std::set<std::int64_t>& pagesWithPreviousGeneration() const { return pagesWithPreviousGeneration_; }

    // Takes a sidecar's history, sorted by time newest first (entries of one time keep their stored order). Always
    // notifies, even when nothing changed.
    void setEntries(std::vector<InkHistoryEntry> history);
    // Notifies only when the set differs from the current one.
    void setPagesWithPreviousGeneration(std::set<std::int64_t> pages);

    QVariantList entriesList() const;
    QVariantList pagesWithPreviousGenerationList() const;

signals:
    void entriesChanged();
    void pagesWithPreviousGenerationChanged();

private:
    std::vector<InkHistoryEntry> entries_;
    std::set<std::int64_t> pagesWithPreviousGeneration_;
};

}  // namespace quillar
