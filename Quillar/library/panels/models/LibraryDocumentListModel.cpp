#include "Quillar/library/panels/models/LibraryDocumentListModel.h"

#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/text/DeviceLocaleFormat.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"

namespace quillar {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

QString optionalText(const std::optional<std::string>& text) { return text ? qs(*text) : QString(); }

struct Chip {
    const char* id;
    std::optional<LibraryReadingStatus> status;
    const char* titleKey;
    const char* symbol;
};

constexpr Chip chips[] = {
    {"all", std::nullopt, "library.status_filter.all", ""},
    {"unread", LibraryReadingStatus::unread, "library.badge.unread", "envelope.badge"},
    {"inProgress", LibraryReadingStatus::inProgress, "library.badge.in_progress", "book"},
    {"read", LibraryReadingStatus::read, "library.badge.read", "envelope.open"},
};

}  // namespace

LibraryDocumentListModel::LibraryDocumentListModel(QObject* parent) : QAbstractListModel(parent) {}

LibraryDocumentListModel::LibraryDocumentListModel(LibraryScreenModel& screen, QObject* parent)
    : QAbstractListModel(parent) {
    setScreen(&screen);
}

void LibraryDocumentListModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    for (auto& c : connections_) disconnect(c);
    connections_.clear();
    screen_ = screen;
    connectScreen();
    rebuild();
    emit screenChanged();
}

void LibraryDocumentListModel::connectScreen() {
    if (!screen_) return;
    auto* model = screen_->model();
    auto again = [this] { rebuild(); };
    for (auto signal : {&LibraryModel::documentsChanged, &LibraryModel::trashedDocumentsChanged,
                        &LibraryModel::scopeChanged, &LibraryModel::collectionFilterChanged,
                        &LibraryModel::selectedTagsChanged, &LibraryModel::selectedDocumentIDsChanged,
                        &LibraryModel::searchQueryChanged, &LibraryModel::sortOrderChanged,
                        &LibraryModel::isSyntheticFixtureChanged, &LibraryModel::localCacheEpochChanged,
                        &LibraryModel::readingStatusFilterChanged, &LibraryModel::readingStateEpochChanged,
                        &LibraryModel::isLoadingChanged, &LibraryModel::isSwitchingScopeChanged,
                        &LibraryModel::openingDocumentIDChanged, &LibraryModel::queuedDocumentIDsChanged,
                        &LibraryModel::webDAVReadyChanged, &LibraryModel::isBulkWorkingChanged})
        connections_.push_back(connect(model, signal, this, again));
    connections_.push_back(connect(screen_, &LibraryScreenModel::isSelectingChanged, this, again));
    connections_.push_back(connect(screen_, &LibraryScreenModel::documentWindowChanged, this, again));
    connections_.push_back(
        connect(&AppLanguageStore::shared(), &AppLanguageStore::appliedRootLanguageCodeChanged, this, again));
}

void LibraryDocumentListModel::rebuild() {
    beginResetModel();
    rows_.clear();
    visible_.reset();
    key_.reset();
    plan_ = {};
    if (screen_) {
        plan_ = screen_->documentListPlan();
        key_ = screen_->model()->documentWindowKey();
        if (plan_.shownCount > 0) visible_ = screen_->model()->filteredDocuments();
        rows_.resize(static_cast<std::size_t>(plan_.shownCount));
    }
    endResetModel();
    emit listChanged();
}

int LibraryDocumentListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

std::optional<RemoteDocument> LibraryDocumentListModel::document(int row) const {
    if (!visible_ || row < 0 || row >= static_cast<int>(rows_.size()) || row >= static_cast<int>(visible_->size()))
        return std::nullopt;
    return (*visible_)[static_cast<std::size_t>(row)];
}

const LibraryDocumentRow* LibraryDocumentListModel::rowAt(int row) const {
    auto doc = document(row);
    if (!doc || !screen_) return nullptr;
    auto& slot = rows_[static_cast<std::size_t>(row)];
    if (!slot) slot = screen_->documentRow(*doc, row == 0);
    return &*slot;
}

QVariant LibraryDocumentListModel::data(const QModelIndex& index, int role) const {
    const auto* r = rowAt(index.row());
    if (!r) return {};
    switch (role) {
    case DocumentIdRole: return qs(r->id);
    case TitleRole: return qs(r->title);
    case TitleSemiboldRole: return r->titleSemibold;
    case TitleSecondaryRole: return r->titleSecondary;
    case AuthorsTextRole: return qs(r->authorsText);
    case YearTextRole: return optionalText(r->yearText);
    case CitationTextRole: return optionalText(r->citationText);
    case IconSymbolRole: return qs(r->iconSymbol);
    case DotColourRole: return qs(r->dotColour);
    case ShowsStarRole: return r->showsStar;
    case StarredRole: return r->starred;
    case StarEnabledRole: return r->starEnabled;
    case StarSymbolRole: return qs(r->starSymbol);
    case StarLabelRole: return qs(r->starAccessibilityLabel);
    case ShowsSelectionMarkRole: return r->showsSelectionMark;
    case SelectionSymbolRole: return qs(r->selectionSymbol);
    case IsSelectedRole: return r->selectionSymbol == "checkmark.circle.fill";
    case StorageStateRole: return static_cast<int>(r->storage);
    case StorageTextRole: return qs(r->storageText);
    case StorageSymbolRole: return qs(r->storageSymbol);
    case StorageColourRole: return qs(r->storageColour);
    case ReadingStatusRole: return qs(std::string(quillar::rawValue(r->status)));
    case PercentRole: return r->percent;
    case ReadingBadgeTextRole: return qs(r->readingBadgeText);
    case PercentTextRole: return optionalText(r->percentText);
    case ShowsProgressBarRole: return r->showsProgressBar;
    case ReadingColourRole: return qs(r->readingColour);
    case MainEnabledRole: return r->mainEnabled;
    case AccessoryRole: return qs(std::string(LibraryDocumentRow::accessoryName(r->accessory)));
    case AccessorySymbolRole: return qs(r->accessorySymbol);
    case AccessibilityLabelRole: return qs(r->accessibilityLabel);
    case AccessibilityHintRole: return qs(r->accessibilityHint);
    case AnchorsRowMenuHintRole: return r->anchorsRowMenuHint;
    case IsSentinelRole: return plan_.sentinelIndex && *plan_.sentinelIndex == index.row();
    default: return {};
    }
}

QHash<int, QByteArray> LibraryDocumentListModel::roleNames() const {
    return {{DocumentIdRole, "documentId"},
            {TitleRole, "title"},
            {TitleSemiboldRole, "titleSemibold"},
            {TitleSecondaryRole, "titleSecondary"},
            {AuthorsTextRole, "authorsText"},
            {YearTextRole, "yearText"},
            {CitationTextRole, "citationText"},
            {IconSymbolRole, "iconSymbol"},
            {DotColourRole, "dotColour"},
            {ShowsStarRole, "showsStar"},
            {StarredRole, "starred"},
            {StarEnabledRole, "starEnabled"},
            {StarSymbolRole, "starSymbol"},
            {StarLabelRole, "starLabel"},
            {ShowsSelectionMarkRole, "showsSelectionMark"},
            {SelectionSymbolRole, "selectionSymbol"},
            {IsSelectedRole, "isSelected"},
            {StorageStateRole, "storageState"},
            {StorageTextRole, "storageText"},
            {StorageSymbolRole, "storageSymbol"},
            {StorageColourRole, "storageColour"},
            {ReadingStatusRole, "readingStatus"},
            {PercentRole, "percent"},
            {ReadingBadgeTextRole, "readingBadgeText"},
            {PercentTextRole, "percentText"},
            {ShowsProgressBarRole, "showsProgressBar"},
            {ReadingColourRole, "readingColour"},
            {MainEnabledRole, "mainEnabled"},
            {AccessoryRole, "accessory"},
            {AccessorySymbolRole, "accessorySymbol"},
            {AccessibilityLabelRole, "accessibilityLabel"},
            {AccessibilityHintRole, "accessibilityHint"},
            {AnchorsRowMenuHintRole, "anchorsRowMenuHint"},
            {IsSentinelRole, "isSentinel"}};
}

QString LibraryDocumentListModel::emptyStateText() const {
    return screen_ && plan_.showsEmptyState ? qs(screen_->emptyStateText()) : QString();
}

bool LibraryDocumentListModel::isSelecting() const { return screen_ && screen_->isSelecting(); }

CatalogSyncProgress* LibraryDocumentListModel::catalogSyncProgress() const {
    return screen_ ? screen_->model()->catalogSyncProgress() : nullptr;
}

QVariantList LibraryDocumentListModel::statusChips() const {
    QVariantList list;
    if (!screen_ || !plan_.showsStatusBar) return list;
    auto* model = screen_->model();
    // Counted once per build of the bar.
    const auto counts = model->readingStatusCounts();
    const auto locale = DeviceLocaleFormat::currentLocale();
    const auto& filter = model->readingStatusFilter();
    for (const auto& chip : chips) {
        const auto title = L10nCatalog::localizedText(chip.titleKey);
        QVariantMap entry{{"id", chip.id},
                          {"title", qs(title)},
                          {"symbol", chip.symbol},
                          {"active", filter == chip.status}};
        if (chip.status) {
            auto found = counts.find(*chip.status);
            const std::int64_t count = found != counts.end() ? found->second : 0;
            entry["count"] = static_cast<qint64>(count);
            entry["countText"] = qs(DeviceLocaleFormat::groupedInteger(count, locale));
            entry["accessibilityLabel"] =
                qs(L10nCatalog::formattedText("library.status_filter.chip_a11y", {title, count}));
        } else {
            entry["accessibilityLabel"] = qs(title);
        }
        list.push_back(entry);
    }
    return list;
}

void LibraryDocumentListModel::rowTapped(int row) {
    if (auto doc = document(row); doc && screen_) screen_->rowTapped(*doc);
}

void LibraryDocumentListModel::toggleStar(int row) {
    const auto* r = rowAt(row);
    if (auto doc = document(row); doc && r && r->showsStar && r->starEnabled) screen_->toggleStar(*doc);
}

void LibraryDocumentListModel::rowAppeared(int row) {
    auto doc = document(row);
    if (!doc || !plan_.sentinelIndex || !key_) return;
    const auto sentinel = document(*plan_.sentinelIndex);
    screen_->rowAppeared(doc->id, sentinel ? std::optional(sentinel->id) : std::nullopt, *key_, plan_.shownCount);
}

void LibraryDocumentListModel::loadingRowAppeared() {
    if (screen_ && key_ && plan_.showsLoadingRow) screen_->growDocumentWindow(*key_, plan_.shownCount);
}

void LibraryDocumentListModel::chooseStatusFilter(const QString& chip) {
    if (!screen_) return;
    for (const auto& c : chips)
        if (chip == QLatin1String(c.id)) screen_->chooseStatusFilter(c.status);
}

QVariantList LibraryDocumentListModel::entries(const std::vector<LibraryRowActionEntry>& list, int row) {
    QVariantList out;
    for (const auto& e : list) {
        const bool divider = e.action == LibraryRowAction::divider;
        QVariantMap entry{{"id", qs(std::string(LibraryRowActions::rawValue(e.action)))},
                          {"title", divider ? QString() : qs(L10nCatalog::localizedText(e.titleKey))},
                          {"symbol", qs(e.symbol)},
                          {"tint", qs(e.tint)},
                          {"destructive", e.destructive},
                          {"enabled", e.enabled},
                          {"isDivider", divider}};
        if (e.action == LibraryRowAction::otherPDFs) {
            QVariantList submenu;
            if (auto doc = document(row))
                for (const auto& item : screen_->otherPDFMenuItems(*doc))
                    submenu.push_back(
                        QVariantMap{{"id", qs(item.file.id)}, {"title", qs(item.title)}, {"checked", item.isCurrent}});
            entry["submenu"] = submenu;
        }
        out.push_back(entry);
    }
    return out;
}

QVariantList LibraryDocumentListModel::swipeActions(int row) {
    auto doc = document(row);
    return doc && screen_ ? entries(screen_->rowSwipeActions(*doc), row) : QVariantList();
}

QVariantList LibraryDocumentListModel::contextMenu(int row) {
    auto doc = document(row);
    return doc && screen_ ? entries(screen_->rowContextMenu(*doc), row) : QVariantList();
}

void LibraryDocumentListModel::performAction(int row, const QString& actionID) {
    auto doc = document(row);
    auto action = LibraryRowActions::fromRawValue(actionID.toStdString());
    if (!doc || !action || !screen_) return;
    // Only what the row offers now can run: the menu may have been built before the row changed.
    for (const auto& e : screen_->rowContextMenu(*doc))
        if (e.action == *action && e.enabled) return screen_->performRowAction(*action, *doc);
    for (const auto& e : screen_->rowSwipeActions(*doc))
        if (e.action == *action && e.enabled) return screen_->performRowAction(*action, *doc);
}

void LibraryDocumentListModel::chooseAttachment(int row, const QString& attachmentID) {
    auto doc = document(row);
    if (!doc || !screen_) return;
    for (const auto& item : screen_->otherPDFMenuItems(*doc))
        if (item.file.id == attachmentID.toStdString()) return screen_->choosePDFAttachment(item.file, *doc);
}

}  // namespace quillar
