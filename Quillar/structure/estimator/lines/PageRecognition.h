#pragma once
// Text recognition of a whole page, for pages whose text layer glues words together: the recognised lines are
// only the reference from which such lines are respaced, so every failure just gives no lines.
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/pdf/PDFPage.h"
#include "Platform/vision/TextRecognizer.h"

namespace quillar::DocumentStructureEstimator {

// The bitmap a crop box renders into: at most about 16 million pixels and 3 pixels per point. Worked out in
// double, so none for a box 1 point or less across, or whose sides are not finite or come out above the largest
// bitmap side.
struct PageImageSize {
    int width = 0;
    int height = 0;
    double scale = 0;  // pixels per point
    bool operator==(const PageImageSize&) const = default;
};
std::optional<PageImageSize> pageImageSize(const Rect& cropBox);

// The page's crop box drawn on white into an RGB bitmap of pageImageSize; none when it cannot be drawn.
std::optional<platform::Bitmap> renderPageImage(const platform::PDFPage& page);

// The page's recognised text lines in reading order; empty when the page cannot be rendered or the recogniser
// cannot start (which the diagnostics log records once per run).
std::vector<std::u16string> recognizePageLines(const platform::PDFPage& page,
                                               const platform::TextRecognizer& recognizer = platform::TextRecognizer());

}  // namespace quillar::DocumentStructureEstimator
