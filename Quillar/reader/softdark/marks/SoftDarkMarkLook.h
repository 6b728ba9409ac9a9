#pragma once
// The look of the app's marks that a pane's mark layer draws with: on light pages each mark's own fill and border; on
// dark pages highlights and underline bars as SoftDarkHighlightPDFAnnotation draws them (a skipped stray fill draws
// nothing), and area annotations as the framed areas they are. Chosen at every draw.
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"

namespace quillar {

class SoftDarkPDFDocument;

// `pageCropBoxes`: the crop box of every page by index (a mark on a page past the end has no page).
PDFMarkLayer::Look softDarkMarkLook(std::vector<Rect> pageCropBoxes);
// The look for the pages of a document, installed on the layer.
void installSoftDarkMarkLook(PDFMarkLayer& layer, const SoftDarkPDFDocument& document);

}  // namespace quillar
