// The coordinator's operations of features that are not built yet: each does nothing until its feature arrives
// and takes its body (and its place in a feature file of its own) from there.
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

// Citation underlines and hover cards.
void Coordinator::refreshCitationOverlay() {}
void Coordinator::dropCitationStructure(const std::string& /*identity*/) {}
void Coordinator::attachCitationHover(const std::shared_ptr<PDFPaneCitationHover>& /*hover*/) {}

// Find.
void Coordinator::showInkSearchHit(const std::string& /*query*/, int /*pageIndex*/) {}
void Coordinator::showOCRSearchHit(const std::vector<AnnotationPosition>& /*rects*/) {}
void Coordinator::focusSearchHit(const platform::PDFTextMatch& /*hit*/, const std::string& /*query*/) {}
void Coordinator::clearInkSearchHighlight() {}
void Coordinator::clearOCRSearchHits() {}

}  // namespace quillar
