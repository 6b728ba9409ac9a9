#include "Quillar/ink/models/InkHistoryLog.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <algorithm>

namespace quillar {

InkHistoryLog::InkHistoryLog(QObject* parent) : QObject(parent) {}

void InkHistoryLog::setEntries(std::vector<InkHistoryEntry> history) {
    std::stable_sort(history.begin(), history.end(), [](const auto& a, const auto& b) { return a.at > b.at; });
    entries_ = std::move(history);
    emit entriesChanged();
}

void InkHistoryLog::setPagesWithPreviousGeneration(std::set<std::int64_t> pages) {
    if (pages == pagesWithPreviousGeneration_) return;
    pagesWithPreviousGeneration_ = std::move(pages);
    emit pagesWithPreviousGenerationChanged();
}

QVariantList InkHistoryLog::entriesList() const {
    QVariantList list;
    for (const auto& entry : entries_) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(entry.at.time_since_epoch()).count();
        list.append(QVariantMap{
            {"id", QString::fromStdString(entry.id)},
            {"at", QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)},
            {"action", QString::fromUtf8(rawValue(entry.action).data(), qsizetype(rawValue(entry.action).size()))},
            {"pageIndex", qint64(entry.pageIndex)},
            {"actorLabel", QString::fromStdString(entry.actorLabel)},
        });
    }
    return list;
}

QVariantList InkHistoryLog::pagesWithPreviousGenerationList() const {
    QVariantList list;
    for (auto page : pagesWithPreviousGeneration_) list.append(qint64(page));
    return list;
}

}  // namespace quillar
