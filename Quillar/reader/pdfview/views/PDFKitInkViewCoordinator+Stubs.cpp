// The coordinator's operations of features that are not built yet: each does nothing until its feature arrives
// and takes its body (and its place in a feature file of its own) from there.
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

// Page overlays, ink canvases and translation layers.
void Coordinator::forgetPageOverlays() {}
void Coordinator::installPageOverlaysIfNeeded() {}
void Coordinator::scheduleOverlayInstall() {}
void Coordinator::refreshTranslationLayers() {}
void Coordinator::uninstallPageOverlays() {}
void Coordinator::refreshIdleCanvasDrawings() {}
void Coordinator::dropTranslationCrops() {}
QQuickItem* Coordinator::overlayForPage(int /*pageIndex*/) { return nullptr; }
void Coordinator::willEndDisplaying(QQuickItem* /*host*/, int /*pageIndex*/) {}

// Page ink following the ink document, and the canvases' input state.
void Coordinator::bindInkSink() {}
void Coordinator::applyCachedInkDrawings() {}
void Coordinator::applyInkInputState() {}

void Coordinator::scheduleInkRenderingRefresh() {}
void Coordinator::rewindowZoomedInkRenderings() {}
void Coordinator::refreshTranslationLayersIfNearVisibleChanged() {}

// Citation underlines and hover cards.
void Coordinator::refreshCitationOverlay() {}
void Coordinator::dropCitationStructure(const std::string& /*identity*/) {}
void Coordinator::attachCitationHover(const std::shared_ptr<PDFPaneCitationHover>& /*hover*/) {}

// Text capture, research themes and the translation menu.
void Coordinator::captureSelectionAsAnnotation() {}
void Coordinator::sendSelectionToTheme(ThemeSendSurface /*surface*/) {}
void Coordinator::reportSelectionPresence(bool /*present*/) {}
void Coordinator::revealThemeTarget(const NoteSource::Target& /*target*/) {}
void Coordinator::installTranslationMenuHandlers() {}

// Find.
void Coordinator::showInkSearchHit(const std::string& /*query*/, int /*pageIndex*/) {}
void Coordinator::showOCRSearchHit(const std::vector<AnnotationPosition>& /*rects*/) {}
void Coordinator::focusSearchHit(const platform::PDFTextMatch& /*hit*/, const std::string& /*query*/) {}
void Coordinator::clearInkSearchHighlight() {}
void Coordinator::clearOCRSearchHits() {}

}  // namespace quillar
