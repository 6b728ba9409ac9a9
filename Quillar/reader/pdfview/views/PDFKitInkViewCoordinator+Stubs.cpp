// The coordinator's operations of features that are not built yet: each does nothing until its feature arrives
// and takes its body (and its place in a feature file of its own) from there.
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"

namespace quillar {

using Coordinator = PDFKitInkView::Coordinator;

// Citation hover cards.
void Coordinator::attachCitationHover(const std::shared_ptr<PDFPaneCitationHover>& /*hover*/) {}

}  // namespace quillar
