// The toolbar, bulk bar and menus of the library screen: their controls from the state of the moment, and what
// each control does.
#include <QVariantMap>

#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/interface/models/SymbolIcons.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/LibraryBulkBarItems.h"
#include "Quillar/library/screen/LibraryMoreMenuItems.h"
#include "Quillar/library/screen/LibraryToolbarItems.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

const char* roleName(LibraryControlDescriptor::Role role) {
    switch (role) {
        case LibraryControlDescriptor::Role::normal: return "normal";
        case LibraryControlDescriptor::Role::destructive: return "destructive";
        case LibraryControlDescriptor::Role::divider: return "divider";
        case LibraryControlDescriptor::Role::submenu: return "submenu";
        case LibraryControlDescriptor::Role::text: return "text";
    }
    return "normal";
}

QVariantMap toVariant(const LibraryControlDescriptor& d) {
    std::string title = d.text;
    if (!d.titleKey.empty())
        title = d.titleArgument ? L10nCatalog::formattedText(d.titleKey, {*d.titleArgument})
                                : L10nCatalog::localizedText(d.titleKey);
    return {{"id", QString::fromStdString(d.id)},
            {"symbol", QString::fromStdString(d.symbol)},
            {"iconName", d.symbol.empty() ? QString()
                                          : QString::fromStdString(SymbolIcons::iconName(d.symbol).value_or(""))},
            {"title", QString::fromStdString(title)},
            {"shortTitle", d.shortTitleKey.empty() ? QString()
                                                   : QString::fromStdString(L10nCatalog::localizedText(d.shortTitleKey))},
            {"role", roleName(d.role)},
            {"shown", d.shown},
            {"enabled", d.enabled},
            {"checked", d.checked},
            {"keyAction", QString::fromStdString(d.keyAction.value_or(""))}};
}

QVariantList toVariant(const LibraryControlList& items) {
    QVariantList list;
    for (const auto& item : items)
        if (item.shown) list.append(toVariant(item));
    return list;
}

std::optional<LibraryControlDescriptor> findControl(const LibraryControlList& items, const std::string& id) {
    for (const auto& item : items)
        if (item.id == id) return item;
    return std::nullopt;
}

}  // namespace

LibraryControlList LibraryScreenModel::toolbarLeadingControls() const {
    return LibraryToolbarItems::leading({isCompact(), isSelecting_, model_->isBulkWorking(), openDocumentsIsEmpty_,
                                         openDocumentsCount_, path_.count()});
}

LibraryControlList LibraryScreenModel::toolbarTrailingControls() const {
    return LibraryToolbarItems::trailing({isCompact(), isSelecting_, model_->isBulkWorking(), openDocumentsIsEmpty_,
                                          openDocumentsCount_, path_.count()});
}

LibraryControlList LibraryScreenModel::bulkSelectionControls() const {
    auto& m = *model_;
    // The local-copy epoch is read first, so the counts follow changes of the stored PDFs.
    (void)m.localCacheEpoch();
    const auto [downloadCount, hasLocal] = m.selectionDownloadSummary();
    const auto& filter = m.collectionFilter();
    LibraryBulkBarItems::Inputs in{m.isBulkWorking(),
                                   m.isSyntheticFixture(),
                                   m.isPrefetching(),
                                   m.filteredDocuments()->empty(),
                                   static_cast<int>(m.selectedDocumentIDs().size()),
                                   downloadCount,
                                   hasLocal,
                                   filter.kind() == LibraryCollectionFilter::Kind::trash,
                                   filter.kind() == LibraryCollectionFilter::Kind::collection,
                                   !m.collections().empty()};
    auto controls = LibraryBulkBarItems::selectionButtons(in);
    auto actions = LibraryBulkBarItems::actionButtons(in);
    controls.insert(controls.end(), actions.begin(), actions.end());
    return controls;
}

LibraryControlList LibraryScreenModel::bulkActionControls() const {
    auto all = bulkSelectionControls();
    return LibraryControlList(all.begin() + 2, all.end());
}

bool LibraryScreenModel::showsBulkBar() const { return isSelecting_ && !model_->isSwitchingScope(); }

LibraryControlList LibraryScreenModel::moreMenuControls() const {
    auto& m = *model_;
    LibraryMoreMenuItems::Inputs in{dependencies_.usesDesktopLayout,
                                    m.isSyntheticFixture(),
                                    m.isBulkWorking(),
                                    m.isSwitchingScope(),
                                    m.filteredDocuments()->empty(),
                                    m.documents().empty(),
                                    isUploadingPDF_,
                                    neighbours_->textGeneratorAvailable() || neighbours_->hasStoredPaperCards()};
    return LibraryMoreMenuItems::moreMenu(in);
}

LibraryControlDescriptor LibraryScreenModel::syncMenuControl() const {
    return LibraryMoreMenuItems::syncMenu({session_->isSignedIn()});
}

LibraryControlList LibraryScreenModel::syncMenuControls() const {
    auto& m = *model_;
    std::optional<std::string> lastSync;
    if (m.lastSynced())
        lastSync = LibraryMoreMenuItems::lastSyncDateText(*m.lastSynced(),
                                                          AppLanguageStore::shared().appliedRootLanguageCode());
    LibraryMoreMenuItems::SyncInputs in{session_->isSignedIn(),
                                        m.isSyntheticFixture(),
                                        m.isLoading() || m.isPrefetching(),
                                        lastSync,
                                        m.statusMessage(),
                                        m.prefetchableCount(),
                                        neighbours_->watchFolderConfigured()};
    return LibraryMoreMenuItems::syncMenuItems(in);
}

QVariantList LibraryScreenModel::toolbarLeading() const { return toVariant(toolbarLeadingControls()); }
QVariantList LibraryScreenModel::toolbarTrailing() const { return toVariant(toolbarTrailingControls()); }
QVariantList LibraryScreenModel::sortMenu() const {
    return toVariant(LibraryToolbarItems::sortMenu(model_->availableSortOrders(), model_->sortOrder()));
}
QVariantList LibraryScreenModel::bulkSelectionButtons() const {
    auto all = bulkSelectionControls();
    return toVariant(LibraryControlList(all.begin(), all.begin() + 2));
}
QVariantList LibraryScreenModel::bulkActionButtons() const { return toVariant(bulkActionControls()); }
QVariantList LibraryScreenModel::moreMenu() const { return toVariant(moreMenuControls()); }
QVariantMap LibraryScreenModel::syncMenu() const { return toVariant(syncMenuControl()); }
QVariantList LibraryScreenModel::syncMenuItems() const { return toVariant(syncMenuControls()); }

void LibraryScreenModel::chooseSortOrder(const QString& raw) {
    if (auto order = enumFromRawValue(std::type_identity<LibrarySortOrder>(), raw.toStdString()))
        model_->setSortOrder(*order);
}

bool LibraryScreenModel::perform(const QString& controlID) {
    const auto id = controlID.toStdString();
    std::optional<LibraryControlDescriptor> control;
    for (const auto& list : {toolbarLeadingControls(), toolbarTrailingControls(), bulkSelectionControls(),
                             moreMenuControls(), syncMenuControls()})
        if (!control) control = findControl(list, id);
    if (!control || !control->shown || !control->enabled) return false;
    runMenuAction(id);
    return true;
}

void LibraryScreenModel::runMenuAction(const std::string& id) {
    auto& m = *model_;
    auto provider = this->provider();
    QPointer<LibraryModel> model(model_);
    // Toolbar
    if (id == "sidebarToggle") return toggleLibraryColumn();
    if (id == "resumeOpenDocuments") return flows_->returnToReader();
    if (id == "done") return endSelecting();
    if (id == "notesSearch") return flows_->showCrossPaper();
    // Bulk bar
    if (id == "selectAll") return m.selectAllVisible();
    if (id == "clear") return m.setSelectedDocumentIDs({});
    if (id == "downloadSelected") {
        // Through the model's transfer slot; the selection is emptied once the downloads are done.
        flows_->downloadDocuments(m.downloadableSelection(), [model] {
            if (model) model->setSelectedDocumentIDs({});
        });
        return;
    }
    if (id == "removeLocalPDFs") return setPendingLocalPDFRemoval(PendingLocalPDFRemoval::selected());
    if (id == "addToCollection") return setShowAddSelectedToCollection(true);
    if (id == "removeFromCollection") return m.removeSelectionFromCurrentCollection(provider);
    if (id == "moveToTrash") return setPendingBulkTrash(true);
    if (id == "restore") return m.restoreSelection(provider);
    // More menu
    if (id == "figures") return setShowFigureBatch(true);
    if (id == "sections") return setShowSectionBatch(true);
    if (id == "paperCards") return setShowCardBatch(true);
    if (id == "select") return beginSelecting();
    if (id == "addPDF") return addPDFToZozudu();
    if (id == "openLocalPDF") return openLocalPDFPicker();
    if (id == "archiveExport") return setShowArchiveExport(true);
    if (id == "themes") {
        neighbours_->reloadThemes();
        return setShowThemes(true);
    }
    // Sync submenu
    if (id == "syncNow") {
        refreshCatalog();
        return;
    }
    if (id == "prefetch") return flows_->prefetchLibrary([] {});
    if (id == "syncDetails") return setShowSyncDetails(true);
}

// Covers whose content belongs to parts of the application not built yet show one placeholder sheet.
const char* LibraryScreenModel::unavailableCoverKey() const {
    if (showArchiveExport_) return "archive.export";
    if (showFigureBatch_) return "extract.figures.index.title";
    if (showSectionBatch_) return "extract.sections.index.title";
    if (showCardBatch_) return "ai.cards.menu";
    if (showThemes_) return "themes.none";
    if (showAppSettings_) return "library.settings.title";
    if (showDesktopLink_) return "library.desktop_link.title";
    return nullptr;
}

QString LibraryScreenModel::unavailableCoverTitle() const {
    const char* key = unavailableCoverKey();
    return key ? QString::fromStdString(L10nCatalog::localizedText(key)) : QString();
}

void LibraryScreenModel::setSearchQuery(const QString& query) {
    const auto text = query.toStdString();
    if (model_->searchQuery() != text) model_->setSearchQuery(text);
}

QString LibraryScreenModel::searchQueryText() const { return QString::fromStdString(model_->searchQuery()); }

QString LibraryScreenModel::statusMessageText() const { return QString::fromStdString(model_->statusMessage()); }

QStringList LibraryScreenModel::visibleTitles() const {
    QStringList titles;
    for (const auto& document : *model_->filteredDocuments()) titles.append(QString::fromStdString(document.title));
    return titles;
}

QStringList LibraryScreenModel::openPaperTitles() const {
    QStringList titles;
    for (const auto& paper : openDocuments_->papers()) titles.append(QString::fromStdString(paper.title));
    return titles;
}

void LibraryScreenModel::closeTopCover() {
    if (webDAVSetup_) return setWebDAVSetup(std::nullopt);  // its cover lies over the others
    if (showArchiveExport_) return setShowArchiveExport(false);
    if (showFigureBatch_) return setShowFigureBatch(false);
    if (showSectionBatch_) return setShowSectionBatch(false);
    if (showCardBatch_) return setShowCardBatch(false);
    if (showThemes_) return setShowThemes(false);
    if (showAppSettings_) return setShowAppSettings(false);
    if (showDesktopLink_) return setShowDesktopLink(false);
    if (showSyncDetails_) return setShowSyncDetails(false);
    if (showAccount_) return setShowAccount(false);
    if (addToCollectionDoc_) return setAddToCollectionDoc(std::nullopt);
    if (showAddSelectedToCollection_) return setShowAddSelectedToCollection(false);
    if (themeShareRequest_) return setThemeShareRequest(std::nullopt);
}

}  // namespace quillar
