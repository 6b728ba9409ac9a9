// An update: the inputs go into the coordinator, then the paper is either reinstalled (another identity or byte
// count) or updated in place, where changed tokens become one action each.
#include "Quillar/reader/pdfview/views/PDFKitInkView.h"

#include <chrono>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using namespace std::chrono_literals;

void PDFKitInkView::updateUIView(PDFPaneItem& view, Coordinator& c) {
    c.inkEnabled = inputs_.inkEnabled;
    if (inputs_.annotationsHidden != c.annotationsHidden || inputs_.annotationHideOptions != c.annotationHideOptions) {
        c.annotationsHidden = inputs_.annotationsHidden;
        c.annotationHideOptions = inputs_.annotationHideOptions;
        c.lastAnnotationRevision = 0;  // the next render goes through
    }

    // The overlay is shared, so its generation is compared with the one seen last rather than with itself.
    const auto& overlay = inputs_.translationOverlay;
    const std::optional<std::uint64_t> generation =
        overlay ? std::optional<std::uint64_t>(overlay->generation()) : std::nullopt;
    if (generation != translationGeneration_ || c.translationDarkened != inputs_.darkenPages) {
        c.translationOverlay = overlay;
        translationGeneration_ = generation;
        c.translationDarkened = inputs_.darkenPages;
        c.scheduleOverlayInstall();
        c.refreshTranslationLayers();
    }

    c.acceptsInkInput = inputs_.acceptsInkInput;
    c.penColor = inputs_.penColor;
    c.penWidth = inputs_.penWidth;
    c.penKind = inputs_.penKind;
    c.eraserEnabled = inputs_.eraserEnabled;
    const bool lassoTurnedOff = c.lassoEnabled && !inputs_.lassoEnabled;
    c.lassoEnabled = inputs_.lassoEnabled;

    c.inkDocument = inputs_.inkDocument;
    c.bindInkSink();
    c.annotationDocument = inputs_.annotationDocument;

    copyCallbacks(c, true);
    c.textCaptureKind = inputs_.textCaptureKind;
    c.annotationColor = inputs_.annotationColor;
    c.stickyPlacementEnabled = inputs_.stickyPlacementEnabled;
    c.rectHighlightEnabled = inputs_.rectHighlightEnabled;
    c.imageAnnotationEnabled = inputs_.imageAnnotationEnabled;
    c.highlightPenArmed = inputs_.highlightPenArmed;
    c.translationHooks = inputs_.translationHooks;
    c.resolveReferenceCitation = inputs_.resolveReferenceCitation;
    c.onOpenLibraryDocument = inputs_.onOpenLibraryDocument;

    c.attachCitationHover(inputs_.citationHover);
    c.desiredPageIndex = inputs_.pageIndex;
    c.applyLayoutIfChanged(inputs_.scrollDirection, inputs_.horizontalPagesPerScreen, inputs_.pageIndex);
    c.observeScrollViewSoon();
    c.applyGestureSwitches();
    c.forceLightInterfaceStyle();
    c.debugPaneLabel = inputs_.debugPaneLabel.toStdString();
    installSelectionChange(view);

    // The file's address takes no part: the same paper may come from another place.
    if (inputs_.documentIdentity.toStdString() != c.installedIdentity || inputs_.data.size() != c.installedDataCount)
        reinstall(view, c);
    else
        updateInPlace(view, c, lassoTurnedOff);
}

void PDFKitInkView::reinstall(PDFPaneItem& view, Coordinator& c) {
    const bool dark = inputs_.darkenPages;
    c.setSoftDarkEnabled(dark);
    c.acceptsPageIndexWrites = false;

    view.setCurrentSelection(std::nullopt);
    view.clearSelection();
    view.setHighlightedSelections({});
    c.noteSelectionPresence(false);
    view.setFocus(false);

    applyBackground(view, true);
    if (dark) {
        c.noteDocumentInstalled();
        c.prepareOpeningCover();
        c.showTransitionCover();
    }
    c.uninstallPageOverlays();
    applyOverlayProviderRule(view, c);

    installDocument(view, c);

    c.removeStickyOverlays();
    c.removeFreeTextOverlays();
    c.clearRectHighlightSelection();
    c.lastAnnotationRevision = 0;
    c.lastRenderedQuadCounts.clear();
    c.isInitialAnnotationRenderPending = true;
    c.scheduleAnnotationRender(c.installedIdentity, 300ms);
    c.nextTurn([inputs = inputs_](Coordinator& coordinator, PDFPaneItem& pane) {
        finishReinstall(&pane, inputs, coordinator.shared_from_this());
    });
}

void PDFKitInkView::updateInPlace(PDFPaneItem& view, Coordinator& c, bool lassoTurnedOff) {
    applyBackground(view, false);
    c.applySoftDarkAppearance();
    if (!c.isInitialAnnotationRenderPending && c.annotationDocument &&
        c.lastAnnotationRevision != c.annotationDocument->revision())
        c.requestAnnotationRender();
    if (c.inkDocument) {
        const std::uint64_t revision = c.inkDocument->revision();
        const std::uint64_t history = c.inkDocument->historyRevision();
        if (revision != c.lastInkRevision || history != c.lastInkHistoryRevision) {
            c.lastInkRevision = revision;
            c.lastInkHistoryRevision = history;
            c.applyCachedInkDrawings();
        }
    }
    c.reconcileExternalDeletes();

    // Each token acts once per change to a non-zero value; a change to 0 is only remembered.
    auto changed = [](std::uint64_t token, std::uint64_t& last) {
        if (token == last) return false;
        last = token;
        return token != 0;
    };
    if (changed(inputs_.annotationReconcileToken, c.lastReconcileToken)) c.requestAnnotationRender();
    if (changed(inputs_.highlightCaptureToken, c.lastHighlightCaptureToken))
        c.nextTurn([](Coordinator& coordinator, PDFPaneItem&) { coordinator.captureSelectionAsAnnotation(); });
    if (changed(inputs_.sendToThemeToken, c.lastSendToThemeToken))
        c.nextTurn([](Coordinator& coordinator, PDFPaneItem&) {
            coordinator.sendSelectionToTheme(ThemeSendSurface::toolbar);
        });
    if (changed(inputs_.revealToken, c.lastRevealToken) && inputs_.revealTarget)
        c.nextTurn([target = *inputs_.revealTarget](Coordinator& coordinator, PDFPaneItem&) {
            coordinator.revealThemeTarget(target);
        });
    if (changed(inputs_.searchFocusToken, c.lastSearchFocusToken))
        c.nextTurn([query = inputs_.searchQuery.toStdString(), hit = inputs_.searchHit, rects = inputs_.searchHitRects,
                    inkPage = inputs_.searchInkPageIndex](Coordinator& coordinator, PDFPaneItem&) {
            if (inkPage >= 0)
                coordinator.showInkSearchHit(query, inkPage);
            else if (rects)
                coordinator.showOCRSearchHit(*rects);
            else if (hit)
                coordinator.focusSearchHit(*hit, query);
        });
    if (changed(inputs_.clearSearchHighlightsToken, c.lastClearSearchToken))
        c.nextTurn([](Coordinator& coordinator, PDFPaneItem& pane) {
            coordinator.clearInkSearchHighlight();
            coordinator.clearOCRSearchHits();
            pane.setHighlightedSelections({});
            pane.clearSelection();
        });

    c.applyInkInputState();
    if (lassoTurnedOff) c.refreshIdleCanvasDrawings();

    // A turn under way keeps the pages where it took them, until the reader's page moves away from where it began.
    if (const auto turn = c.pendingTurn(); turn && inputs_.pageIndex != turn->modelPage) c.dropPendingTurn();
    if (c.pendingTurn()) return;
    if (!view.document() || view.currentPageIndex() != inputs_.pageIndex) c.goToPage(inputs_.pageIndex, true);
}

}  // namespace quillar
