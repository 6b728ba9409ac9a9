#include "Quillar/library/import/models/LocalPDFShelfSectionModel.h"

#include <QVariantMap>

#include "Quillar/foundation/text/DeviceLocaleFormat.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/LocalPDFShelfSectionRules.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/import/models/LocalPDFShelf.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace Rules = LocalPDFShelfSectionRules;

LocalPDFShelfSectionModel::LocalPDFShelfSectionModel(QObject* parent)
    : LocalPDFShelfSectionModel(LocalPDFShelf::shared(), parent) {}

LocalPDFShelfSectionModel::LocalPDFShelfSectionModel(LocalPDFShelf& shelf, QObject* parent)
    : QObject(parent), shelf_(&shelf) {
    connect(shelf_, &LocalPDFShelf::entriesChanged, this, &LocalPDFShelfSectionModel::refilter);
    refilter();
}

void LocalPDFShelfSectionModel::setScreen(LibraryScreenModel* screen) {
    if (screen_ == screen) return;
    for (const auto& connection : screenConnections_) disconnect(connection);
    screenConnections_.clear();
    screen_ = screen;
    if (screen_) {
        screenConnections_.push_back(
            connect(screen_->model(), &LibraryModel::searchQueryChanged, this, &LocalPDFShelfSectionModel::followScreen));
        screenConnections_.push_back(connect(&screen_->session(), &ZozuduSession::authStateChanged, this,
                                             &LocalPDFShelfSectionModel::followScreen));
        followScreen();
    }
    emit screenChanged();
}

// The screen's search text is the filter; only a signed-out library invites to open a PDF.
void LocalPDFShelfSectionModel::followScreen() {
    if (!screen_) return;
    setQuery(QString::fromStdString(screen_->model()->searchQuery()));
    setShowsEmptyState(!screen_->session().isSignedIn());
}

void LocalPDFShelfSectionModel::setQuery(const QString& query) {
    if (query_ == query) return;
    query_ = query;
    refilter();
}

void LocalPDFShelfSectionModel::setShowsEmptyState(bool shows) {
    if (showsEmptyState_ == shows) return;
    showsEmptyState_ = shows;
    emit changed();
}

void LocalPDFShelfSectionModel::setExpanded(bool expanded) {
    if (expanded_ == expanded) return;
    expanded_ = expanded;
    emit changed();
}

void LocalPDFShelfSectionModel::refilter() {
    matching_ = Rules::matchingEntries(shelf_->entries(), query_.toStdString());
    emit changed();
}

bool LocalPDFShelfSectionModel::showsSection() const {
    return Rules::showsSection(matching_.size(), showsEmptyState_, query_.toStdString());
}

QString LocalPDFShelfSectionModel::countText() const {
    if (matching_.empty()) return {};
    return QString::fromStdString(
        DeviceLocaleFormat::groupedInteger(std::int64_t(matching_.size()), L10nCatalog::resolvedLanguageCode()));
}

QVariantList LocalPDFShelfSectionModel::rows() const {
    const std::string language = L10nCatalog::resolvedLanguageCode();
    const std::size_t count = Rules::visibleRowCount(matching_.size(), expanded_);
    QVariantList rows;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = matching_[i];
        const std::string title = entry.title.empty() ? L10nCatalog::localizedText("library.untitled") : entry.title;
        rows.push_back(QVariantMap{{"fileId", QString::fromStdString(entry.fileId)},
                                   {"title", QString::fromStdString(title)},
                                   {"date", QString::fromStdString(DeviceLocaleFormat::mediumDate(entry.lastOpenedAt, language))}});
    }
    return rows;
}

bool LocalPDFShelfSectionModel::showsToggle() const { return Rules::showsToggle(matching_.size()); }

QString LocalPDFShelfSectionModel::toggleText() const {
    if (!showsToggle()) return {};
    if (expanded_) return QString::fromStdString(L10nCatalog::localizedText("local_pdf.section.show_fewer"));
    return QString::fromStdString(
        L10nCatalog::formattedText("local_pdf.section.show_all", {std::int64_t(matching_.size())}));
}

void LocalPDFShelfSectionModel::open(const QString& fileId) {
    for (const auto& entry : matching_) {
        if (entry.fileId != fileId.toStdString()) continue;
        if (screen_) return screen_->openShelfEntry(entry);
        if (onOpen) onOpen(entry);
        return;
    }
}

void LocalPDFShelfSectionModel::openPicker() {
    if (screen_) return screen_->openLocalPDFPicker();
    if (onOpenPicker) onOpenPicker();
}

}  // namespace quillar
