// Making the pane's PDF view, and installing a document into it (at the making and at every reinstall).
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"

#include <QColor>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/ReaderOpenTrace.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/pool/SoftDarkDocumentPool.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

using namespace std::chrono_literals;

namespace {

std::string text(const QString& value) { return value.toStdString(); }

// The pane's soft-dark document. With a file: one pooled for the paper when the file is as it was pooled, else the
// file opened (the delegate adopts it without owning it), with a refill of the pool behind it. Without a file, or when
// it does not open: from the bytes in memory, so that no copy of the paper is written anywhere, taking a pooled
// document only when it holds as many bytes. The cache identity carries the byte count and the file's modification
// time, so that a paper rewritten under its identity never shows the dark pages of its old content.
std::shared_ptr<SoftDarkPDFDocument> makeDocument(const PDFKitInkView::Inputs& inputs,
                                                  const std::shared_ptr<SoftDarkDocumentDelegate>& delegate,
                                                  std::string& failure) {
    const std::string identity = text(inputs.documentIdentity);
    try {
        if (inputs.fileURL.isLocalFile()) {
            const std::filesystem::path path = inputs.fileURL.toLocalFile().toStdString();
            delegate->adoptBackingFile(path);
            if (auto document = makeSoftDarkDocument(path, delegate, identity, true)) return document;
            failure = "the file does not open";
        }
        if (inputs.data.isEmpty()) {
            if (failure.empty()) failure = "no data";
            return nullptr;
        }
        const auto byteCount = static_cast<std::uintmax_t>(inputs.data.size());
        const std::string sameBytes = identity + "|" + std::to_string(byteCount) + "|";
        if (auto pooled = takePooledSoftDarkDocument(identity); pooled && pooled->cacheIdentity().rfind(sameBytes, 0) == 0)
            return pooled;
        auto document = SoftDarkPDFDocument::wrapping(
            platform::PDFDocument::fromBytes(std::string(inputs.data.constData(), inputs.data.size())));
        if (document) document->setCacheIdentity(SoftDarkPDFDocument::cacheIdentityFor(identity, byteCount, 0));
        return document;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    return nullptr;
}

}  // namespace

PDFPaneItem* PDFKitInkView::makeUIView(Coordinator& c) {
    ReaderOpenTrace& trace = *ReaderOpenTrace::shared();
    const bool dark = inputs_.darkenPages;
    trace.step("PDFView makeUIView begin");

    auto* view = new SoftDarkAwarePDFView(this);
    view->setObjectName(QString::fromLatin1(SoftDarkAwarePDFView::accessibleIdentifier));
    view->setSize(size());
    view->setAutoScales(true);

    const PDFPageLayout layout{inputs_.scrollDirection, inputs_.horizontalPagesPerScreen};
    c.applyPDFPageLayout(*view, layout);
    c.installedLayout = layout;
    c.pdfView = view;  // the spread pan goes into this view's gesture arena
    c.installSpreadPan();
    c.forceLightInterfaceStyle();
    c.setSoftDarkEnabled(dark);
    applyBackground(*view, true);

    // The values the pane starts with never fire.
    c.lastReconcileToken = inputs_.annotationReconcileToken;
    c.lastHighlightCaptureToken = inputs_.highlightCaptureToken;
    c.lastSendToThemeToken = inputs_.sendToThemeToken;
    c.lastRevealToken = inputs_.revealToken;
    c.lastSearchFocusToken = inputs_.searchFocusToken;
    c.lastClearSearchToken = inputs_.clearSearchHighlightsToken;

    installSelectionChange(*view);
    const std::weak_ptr<Coordinator> weak = c.weak_from_this();
    view->canSendSelectionToTheme = [weak] {
        const auto coordinator = weak.lock();
        return coordinator && bool(coordinator->onSendToTheme);
    };
    view->onSendSelectionToTheme = [weak] {
        if (const auto coordinator = weak.lock()) coordinator->sendSelectionToTheme(ThemeSendSurface::pdfSelection);
    };
    view->citedPaperIdentity = [weak]() -> std::optional<SoftDarkAwarePDFView::PaperIdentity> {
        const auto coordinator = weak.lock();
        if (!coordinator || !coordinator->annotationDocument) return std::nullopt;
        return SoftDarkAwarePDFView::PaperIdentity{coordinator->annotationDocument->fileId(),
                                                   coordinator->annotationDocument->zozuduItemKey()};
    };
    c.installCopyHooks(*view);
    c.translationHooks = inputs_.translationHooks;
    c.installTranslationMenuHandlers();
    c.debugPaneLabel = text(inputs_.debugPaneLabel);
    c.attachZoomOverlay(dark);
    if (dark) {
        c.noteDocumentInstalled();
        c.prepareOpeningCover();
        c.showTransitionCover();
    }

    c.pdfView = view;
    c.penColor = inputs_.penColor;
    c.penWidth = inputs_.penWidth;
    c.penKind = inputs_.penKind;
    c.eraserEnabled = inputs_.eraserEnabled;
    c.lassoEnabled = inputs_.lassoEnabled;
    c.forgetPageOverlays();
    applyOverlayProviderRule(*view, c);

    installDocument(*view, c);
    trace.step("document bound");

    c.bindInkSink();
    c.observePDFView();
    c.observeScrollViewSoon();
    c.installPageGestures();
    copyCallbacks(c, true);
    c.resolveReferenceCitation = inputs_.resolveReferenceCitation;
    c.onOpenLibraryDocument = inputs_.onOpenLibraryDocument;
    c.installPageTap();
    c.attachCitationHover(inputs_.citationHover);

    c.lastRenderedQuadCounts.clear();
    c.scheduleAnnotationRender(c.installedIdentity, 300ms);
    c.nextTurn([inputs = inputs_](Coordinator& coordinator, PDFPaneItem& pane) {
        finishInitialInstall(&pane, inputs, coordinator.shared_from_this());
    });
    trace.step("PDFView makeUIView end");
    return view;
}

void PDFKitInkView::applyBackground(PDFPaneItem& view, bool shadowsToo) const {
    const bool dark = inputs_.darkenPages;
    view.setBackgroundColor(dark ? QColor::fromRgbF(0.072f, 0.072f, 0.072f, 1) : QColor::fromRgbF(0.96f, 0.94f, 0.90f, 1));
    if (shadowsToo) view.setPageShadowsVisible(!dark);
}

void PDFKitInkView::applyOverlayProviderRule(PDFPaneItem& view, Coordinator& c) const {
    const bool inkWanted = inputs_.inkEnabled && inputs_.acceptsInkInput;
    const bool inkPresent = inputs_.inkDocument && inputs_.inkDocument->cachedPageCount() >= 1;
    if (inkWanted || inkPresent || inputs_.translationOverlay) view.setOverlayProvider(&c);
}

void PDFKitInkView::installSelectionChange(PDFPaneItem& pane) {
    auto* view = qobject_cast<SoftDarkAwarePDFView*>(&pane);
    if (!view || !coordinator_) return;
    view->onSelectionChange = [weak = std::weak_ptr<Coordinator>(coordinator_),
                               self = QPointer<SoftDarkAwarePDFView>(view)](const std::optional<platform::PDFSelection>& selection) {
        const auto coordinator = weak.lock();
        if (!coordinator || !self) return;
        coordinator->noteSelectionPresence(selection.has_value());
        coordinator->reportSelectionPresence(selection.has_value());
    };
}

void PDFKitInkView::installDocument(PDFPaneItem& view, Coordinator& c) {
    ReaderOpenTrace& trace = *ReaderOpenTrace::shared();
    const bool dark = inputs_.darkenPages;
    const std::string identity = text(inputs_.documentIdentity);

    view.setDocument(std::nullopt);
    c.setSoftDarkEnabled(dark);
    c.documentData = inputs_.data;
    c.dropTranslationCrops();
    c.dropCitationStructure(identity);

    trace.step("makeDocument begin");
    std::string failure;
    if (!c.softDarkDelegate) c.softDarkDelegate = std::make_shared<SoftDarkDocumentDelegate>();
    std::shared_ptr<SoftDarkPDFDocument> document = makeDocument(inputs_, c.softDarkDelegate, failure);
    if (!document)
        DiagnosticsLog::appendFailure("pdf-pane", "document not made",
                                      c.debugPaneLabel + " " + identity + ": " + failure);
    else if (c.softDarkDelegate->backingFileURL())
        document->setRetainedDelegate(c.softDarkDelegate);
    trace.step("makeDocument ready");
    c.noteDocumentInstalled();
    const int pageCount = document ? int(std::min<std::size_t>(document->pageCount(), INT32_MAX)) : 0;
    c.softDarkDocument = document;
    if (auto* softDarkView = qobject_cast<SoftDarkAwarePDFView*>(&view))
        softDarkView->setSoftDarkDocument(document);  // with the soft-dark look of the new mark layer
    else
        view.setDocument(document ? std::optional<platform::PDFDocument>(document->pdf()) : std::nullopt);
    c.reapplyPageLayout();
    trace.step("document assigned");

    if (dark && view.document()) c.bakeOpeningPage(pageCount > 0 ? std::clamp(inputs_.pageIndex, 0, pageCount - 1) : 0);
    c.applySoftDarkAppearance();
    c.debugPaneLabel = text(inputs_.debugPaneLabel);
    if (dark)
        c.showTransitionCover();
    else
        c.hideTransitionCover(false);
    c.attachZoomOverlay(dark);

    c.installedDataCount = inputs_.data.size();
    c.installedIdentity = identity;
    c.desiredPageIndex = inputs_.pageIndex;
}

}  // namespace quillar
