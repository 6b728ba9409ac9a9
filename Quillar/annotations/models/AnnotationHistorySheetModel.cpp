#include "Quillar/annotations/models/AnnotationHistorySheetModel.h"

#include <QVariantMap>

#include "Quillar/annotations/AnnotationKind.h"
#include "Quillar/foundation/text/DeviceLocaleFormat.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {
QString qt(const std::string& text) { return QString::fromStdString(text); }

std::string actorLine(const std::string& actor, TimePoint at, const std::string& locale) {
    return actor + " · " + DeviceLocaleFormat::mediumDateShortTime(at, locale);
}

QVariantList listOf(const std::vector<AnnotationHistorySheetModel::Row>& rows) {
    QVariantList list;
    for (const auto& row : rows) {
        list.append(QVariantMap{{"title", qt(row.title)},
                                {"kindTitle", qt(row.kindTitle)},
                                {"pageText", qt(row.pageText)},
                                {"actorLine", qt(row.actorLine)},
                                {"summary", qt(row.summary)},
                                {"enabled", row.enabled},
                                {"showsRestore", row.showsRestore}});
    }
    return list;
}
}  // namespace

AnnotationHistorySheetModel::AnnotationHistorySheetModel(std::vector<AnnotationHistoryEntry> entries,
                                                         std::vector<InkHistoryEntry> inkEntries,
                                                         std::set<std::int64_t> inkPagesWithPrevious,
                                                         Callbacks callbacks, QObject* parent)
    : QObject(parent),
      entries_(std::move(entries)),
      inkEntries_(std::move(inkEntries)),
      inkPagesWithPrevious_(std::move(inkPagesWithPrevious)),
      callbacks_(std::move(callbacks)) {
    const std::string locale = L10nCatalog::resolvedLanguageCode();
    for (const auto& entry : entries_) annotationRows_.push_back(annotationRow(entry, bool(callbacks_.onRestore), locale));
    inkRows_ = inkRows(inkEntries_, inkPagesWithPrevious_, bool(callbacks_.onRestoreInkPrevious), locale);
}

std::string AnnotationHistorySheetModel::inkActionTitle(InkHistoryAction action) {
    switch (action) {
    case InkHistoryAction::drew: return L10nCatalog::localizedText("history.ink.drew");
    case InkHistoryAction::erased: return L10nCatalog::localizedText("history.ink.erased");
    case InkHistoryAction::replacedFromCloud: return L10nCatalog::localizedText("history.ink.replaced_from_cloud");
    case InkHistoryAction::addedFromCloud: return L10nCatalog::localizedText("history.ink.added_from_cloud");
    case InkHistoryAction::restoredFromBackup: return L10nCatalog::localizedText("history.ink.restored_from_backup");
    case InkHistoryAction::restoredPrevious: return L10nCatalog::localizedText("history.ink.restored_previous");
    case InkHistoryAction::migratedGeneration: return L10nCatalog::localizedText("history.ink.migrated_generation");
    case InkHistoryAction::reanchored: return L10nCatalog::localizedText("history.ink.reanchored");
    }
    return {};
}

AnnotationHistorySheetModel::Row AnnotationHistorySheetModel::annotationRow(const AnnotationHistoryEntry& entry,
                                                                            bool canCallRestore,
                                                                            const std::string& locale) {
    Row row;
    row.title = localizedTitle(entry.action);
    if (entry.kind) row.kindTitle = kindLabel(*entry.kind);
    if (entry.page) row.pageText = "p." + std::to_string(*entry.page);
    row.actorLine = actorLine(entry.actorDisplayName, entry.at, locale);
    if (entry.summary) {
        const bool textKind =
            entry.kind && (*entry.kind == AnnotationKind::highlight || *entry.kind == AnnotationKind::underline);
        row.summary = textKind ? CJKText::removingSpacesBetweenCJK(std::string_view(*entry.summary)) : *entry.summary;
    }
    row.enabled = entry.page.has_value();
    row.showsRestore = canCallRestore && entry.canRestore();
    return row;
}

std::vector<AnnotationHistorySheetModel::Row> AnnotationHistorySheetModel::inkRows(
    const std::vector<InkHistoryEntry>& entries, const std::set<std::int64_t>& pagesWithPrevious, bool canCallRestore,
    const std::string& locale) {
    std::vector<Row> rows;
    std::set<std::int64_t> seenPages;
    for (const auto& entry : entries) {
        Row row;
        row.title = inkActionTitle(entry.action);
        row.pageText = "p." + std::to_string(entry.pageIndex + 1);
        row.actorLine = actorLine(entry.actorLabel, entry.at, locale);
        // Only the newest entry of a page offers its previous generation; entries are compared by id.
        const bool firstOfPage = seenPages.insert(entry.pageIndex).second &&
                                 std::find_if(entries.begin(), entries.end(), [&](const InkHistoryEntry& e) {
                                     return e.pageIndex == entry.pageIndex;
                                 })->id == entry.id;
        row.showsRestore = canCallRestore && pagesWithPrevious.count(entry.pageIndex) && firstOfPage;
        rows.push_back(std::move(row));
    }
    return rows;
}

QString AnnotationHistorySheetModel::title() const { return qt(L10nCatalog::localizedText("history.title")); }
QString AnnotationHistorySheetModel::doneLabel() const { return qt(L10nCatalog::localizedText("common.done")); }
QString AnnotationHistorySheetModel::emptyText() const { return qt(L10nCatalog::localizedText("history.empty")); }
QString AnnotationHistorySheetModel::inkSectionTitle() const {
    return qt(L10nCatalog::localizedText("history.ink_section"));
}
QVariantList AnnotationHistorySheetModel::inkRowList() const {
    QVariantList list = listOf(inkRows_);
    for (auto& row : list) {
        auto map = row.toMap();
        map["restoreLabel"] = qt(L10nCatalog::localizedText("history.restore_previous_ink"));
        row = map;
    }
    return list;
}
QVariantList AnnotationHistorySheetModel::annotationRowList() const {
    QVariantList list = listOf(annotationRows_);
    for (auto& row : list) {
        auto map = row.toMap();
        map["restoreLabel"] = qt(L10nCatalog::localizedText("history.restore"));
        row = map;
    }
    return list;
}

void AnnotationHistorySheetModel::tapAnnotationRow(int row) {
    if (row < 0 || std::size_t(row) >= entries_.size()) return;
    const auto& entry = entries_[std::size_t(row)];
    if (!entry.page) return;
    if (callbacks_.onJumpToPage) callbacks_.onJumpToPage(std::max<std::int64_t>(*entry.page - 1, 0));
    done();
}

void AnnotationHistorySheetModel::restoreAnnotation(int row) {
    if (row < 0 || std::size_t(row) >= entries_.size() || !annotationRows_[std::size_t(row)].showsRestore) return;
    callbacks_.onRestore(entries_[std::size_t(row)]);
}

void AnnotationHistorySheetModel::tapInkRow(int row) {
    if (row < 0 || std::size_t(row) >= inkEntries_.size()) return;
    if (callbacks_.onJumpToPage) callbacks_.onJumpToPage(inkEntries_[std::size_t(row)].pageIndex);
    done();
}

void AnnotationHistorySheetModel::restoreInk(int row) {
    if (row < 0 || std::size_t(row) >= inkEntries_.size() || !inkRows_[std::size_t(row)].showsRestore) return;
    callbacks_.onRestoreInkPrevious(inkEntries_[std::size_t(row)]);
}

void AnnotationHistorySheetModel::done() {
    if (callbacks_.dismiss) callbacks_.dismiss();
}

}  // namespace quillar
