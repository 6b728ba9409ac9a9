// The documents list of the library screen: what each row shows, starring and tapping a row, the paged list with
// its placeholder, chips and empty text, and the actions a row offers behind a swipe and in its context menu.
#include <algorithm>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/panels/models/LibraryDocumentListModel.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/papers/PaperCardPushQueue.h"
#include "Quillar/papers/PaperCardStore.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"
#include "Quillar/sync/PDFAttachmentLists.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/zozudu/models/ZozuduSession.h"

namespace quillar {

namespace {

std::string interfaceLanguageCode() {
    const auto& applied = AppLanguageStore::shared().appliedRootLanguageCode();
    return applied.empty() ? L10nCatalog::resolvedLanguageCode() : applied;
}

bool isTrash(const LibraryCollectionFilter& filter) { return filter.kind() == LibraryCollectionFilter::Kind::trash; }

}  // namespace

// ---- rows

QObject* LibraryScreenModel::documentList() {
    if (!documentList_) documentList_ = new LibraryDocumentListModel(*this, this);
    return documentList_;
}

bool LibraryScreenModel::hasLocalPDF(const RemoteDocument& document) const {
    // The store refuses a file id that is not a single safe path component: such an id has no local copy, so
    // nothing built from it can reach a file outside the account's "files" folder.
    return document.fileID && PDFFileStore::hasPDF(*document.fileID);
}

LibraryStorageState LibraryScreenModel::storageLocation(const RemoteDocument& document) const {
    return storageState(document, hasLocalPDF(document), model_->webDAVReady());
}

LibraryDocumentRow::Facts LibraryScreenModel::rowFacts(const RemoteDocument& document, bool isFirstVisible) const {
    LibraryDocumentRow::Facts facts;
    facts.readingState = model_->readingState(document.id);
    facts.hasLocalPDF = hasLocalPDF(document);
    facts.webDAVReady = model_->webDAVReady();
    facts.isSelecting = isSelecting_;
    facts.isSelected = model_->selectedDocumentIDs().contains(document.id);
    facts.isSyntheticFixture = model_->isSyntheticFixture();
    facts.isBulkWorking = model_->isBulkWorking();
    facts.inTrash = isTrash(model_->collectionFilter());
    facts.isOpening = model_->openingDocumentID() == document.id;
    const auto& queued = model_->queuedDocumentIDs();
    facts.isQueued = std::find(queued.begin(), queued.end(), document.id) != queued.end();
    facts.isFirstVisible = isFirstVisible;
    facts.languageCode = interfaceLanguageCode();
    return facts;
}

LibraryDocumentRow LibraryScreenModel::documentRow(const RemoteDocument& document, bool isFirstVisible) const {
    return LibraryDocumentRow::make(document, rowFacts(document, isFirstVisible));
}

void LibraryScreenModel::toggleStar(const RemoteDocument& document) {
    const auto current = ReadingStateStore::state(document.id);
    const bool starred = !(current && current->starred);
    if (document.id.empty()) return;
    auto states = *ReadingStateStore::loadAll();
    auto found = states.find(document.id);
    DocumentReadingState state = found != states.end() ? found->second : DocumentReadingState{};
    if (state.starred == starred) return;
    const auto now = Clock::shared().now();
    state.starred = starred;
    state.starredChangedAt = now;
    state.updatedAt = std::max(now, state.updatedAt);
    states[document.id] = std::move(state);
    ReadingStateStore::saveAll(std::move(states));
}

void LibraryScreenModel::rowTapped(const RemoteDocument& document) {
    if (isSelecting_) {
        model_->toggleDocumentSelection(document.id);
        return;
    }
    if (LibraryDocumentRow::isOpenDisabled(document, rowFacts(document))) return;
    flows_->openDocument(document, flows_->libraryOpenVia());
}

// ---- the list

LibraryDocumentListPlan LibraryScreenModel::documentListPlan() {
    LibraryDocumentListPlan::Facts facts;
    facts.isSwitchingScope = model_->isSwitchingScope();
    facts.isLoading = model_->isLoading();
    facts.hasDocuments = !model_->documents().empty();
    facts.inTrash = isTrash(model_->collectionFilter());
    if (!facts.isSwitchingScope && !(facts.isLoading && !facts.hasDocuments)) {
        const auto visible = model_->filteredDocuments();
        facts.visibleCount = visible ? static_cast<int>(visible->size()) : 0;
    }
    facts.limit = documentWindow_.limit(model_->documentWindowKey());
    return LibraryDocumentListPlan::make(facts);
}

LibraryDocumentListPlan::EmptyState LibraryScreenModel::emptyState() const {
    return LibraryDocumentListPlan::emptyState(model_->searchQuery(), model_->readingStatusFilter(),
                                               model_->collectionFilter(), session_->isSignedIn(),
                                               model_->isSyntheticFixture(), model_->documents().empty());
}

std::string LibraryScreenModel::emptyStateText() const { return LibraryDocumentListPlan::emptyStateText(emptyState()); }

void LibraryScreenModel::rowAppeared(const std::string& documentID, const std::optional<std::string>& sentinelID,
                                     const LibraryDocumentWindow::Key& key, int shownCount) {
    if (sentinelID && *sentinelID == documentID) growDocumentWindow(key, shownCount);
}

void LibraryScreenModel::growDocumentWindow(const LibraryDocumentWindow::Key& key, int shownCount) {
    auto window = documentWindow_;
    window.grow(key, shownCount);
    if (window == documentWindow_) return;
    documentWindow_ = window;
    emit documentWindowChanged();
}

void LibraryScreenModel::chooseStatusFilter(std::optional<LibraryReadingStatus> status) {
    // Choosing the active chip again sets the same value: there is no toggling off.
    model_->setReadingStatusFilter(status);
}

// ---- row actions

LibraryRowActions::Facts LibraryScreenModel::rowActionFacts(const RemoteDocument& document) {
    LibraryRowActions::Facts facts;
    const auto& filter = model_->collectionFilter();
    facts.isSelecting = isSelecting_;
    facts.isSample = LibraryDocumentRow::isSample(document);
    facts.inTrash = isTrash(filter);
    facts.inCollection =
        filter.kind() == LibraryCollectionFilter::Kind::collection && !filter.collectionName().empty();
    facts.hasLocalPDF = hasLocalPDF(document);
    const auto state = model_->readingState(document.id);
    facts.isRead = state && state->status() == LibraryReadingStatus::read;
    facts.selectDisabled = model_->isSyntheticFixture() || model_->isBulkWorking();
    return facts;
}

std::vector<LibraryRowActionEntry> LibraryScreenModel::rowSwipeActions(const RemoteDocument& document) {
    return LibraryRowActions::swipeActions(rowActionFacts(document));
}

std::vector<LibraryRowActionEntry> LibraryScreenModel::rowContextMenu(const RemoteDocument& document) {
    auto facts = rowActionFacts(document);
    if (!facts.isSelecting) facts.offersCitations = !flows_->citeMenu(document).empty();
    // The two lookups below only matter for the full menu of a library paper.
    if (!facts.isSelecting && !facts.isSample && !facts.inTrash) {
        facts.offersPaperCards = offersPaperCards(document);
        facts.offersOtherPDFs = otherPDFAttachments(document).has_value();
    }
    return LibraryRowActions::contextMenu(facts);
}

void LibraryScreenModel::performRowAction(LibraryRowAction action, const RemoteDocument& document) {
    switch (action) {
    case LibraryRowAction::select: beginSelecting(document); break;
    case LibraryRowAction::restore: model_->restoreFromTrash(document, provider()); break;
    case LibraryRowAction::removeLocalPDF: setPendingLocalPDFRemoval(PendingLocalPDFRemoval::one(document)); break;
    case LibraryRowAction::addToCollection: setAddToCollectionDoc(document); break;
    case LibraryRowAction::markRead:
    case LibraryRowAction::markUnread: model_->toggleReadMark(document); break;
    case LibraryRowAction::citeBibTeX: flows_->copyCitation(CitationCopier::Kind::bibtex, document); break;
    case LibraryRowAction::citeKey: flows_->copyCitation(CitationCopier::Kind::key, document); break;
    case LibraryRowAction::paperCards:
        if (auto key = paperCardKey(document)) openPaperCard(document, *key);
        break;
    case LibraryRowAction::otherPDFs: break;  // a submenu: its entries choose
    case LibraryRowAction::removeFromCollection: model_->removeFromCurrentCollection(document, provider()); break;
    case LibraryRowAction::moveToTrash: setPendingTrashDoc(document); break;
    case LibraryRowAction::divider: break;
    }
}

std::optional<std::string> LibraryScreenModel::paperCardKey(const RemoteDocument& document) const {
    const bool localOnly = LibraryDocumentRow::isSample(document) || model_->isSyntheticFixture();
    return PaperCardPushQueue::zozuduTarget(document.id, document.fileID, localOnly);
}

bool LibraryScreenModel::offersPaperCards(const RemoteDocument& document) const {
    const auto key = paperCardKey(document);
    if (!key) return false;
    if (PaperCardStore::shared().hasCard(*key)) return true;
    return neighbours_->textGeneratorAvailable() && hasLocalPDF(document);
}

void LibraryScreenModel::openPaperCard(const RemoteDocument& document, const std::string& cardKey) {
    setPaperCardPaper(PaperCardPaper::forDocument(document, cardKey, hasLocalPDF(document)));
}

std::optional<std::vector<RemoteFile>> LibraryScreenModel::otherPDFAttachments(const RemoteDocument& document) {
    if (!session_->isSignedIn() || LibraryDocumentRow::isSample(document)) return std::nullopt;
    if (model_->isSyntheticFixture() || !document.fileID) return std::nullopt;
    auto& lists = PDFAttachmentLists::shared();
    lists.fetchIfNeeded(document.id, document.groupID, provider());
    auto list = lists.cachedList(document.id, document.groupID);
    if (!list || list->size() < 2) return std::nullopt;
    return list;
}

std::vector<LibraryScreenModel::OtherPDFMenuItem> LibraryScreenModel::otherPDFMenuItems(
    const RemoteDocument& document) {
    std::vector<OtherPDFMenuItem> items;
    const auto list = otherPDFAttachments(document);
    if (!list) return items;
    const auto choice = PDFAttachmentChoiceStore::shared().choice(document);
    const auto current = choice ? std::optional<std::string>(choice->attachmentKey) : document.fileID;
    for (const auto& file : *list) items.push_back({file, displayName(file), current && file.id == *current});
    return items;
}

void LibraryScreenModel::choosePDFAttachment(const RemoteFile& file, const RemoteDocument& document) {
    PDFAttachmentChoiceStore::shared().record(file, document.id, document.groupID);
    DiagnosticsLog::append("pdf-choice", "row · paper=" + document.id + " → " + file.id);
    QuillarAnalytics::trackFeatureUsed("pdf_switch", "context_menu", "library");
    flows_->openDocument(document, QuillarAnalytics::ReaderVia::pdfSwitch);
}

void LibraryScreenModel::setPaperCardPaper(std::optional<PaperCardPaper> paper) {
    assign(paperCardPaper_, std::move(paper), &LibraryScreenModel::paperCardPaperChanged);
}

}  // namespace quillar
