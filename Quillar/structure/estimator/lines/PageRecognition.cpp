#include "Quillar/structure/estimator/lines/PageRecognition.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr double pixelBudget = 16'000'000;
constexpr double maximumScale = 3;

void logUnavailableRecognizerOnce() {
    static std::once_flag logged;
    std::call_once(logged, [] {
        DiagnosticsLog::appendFailure("reading-structure", "text recognition unavailable",
                                      "the recogniser could not start; glued page text stays as it is");
    });
}

}  // namespace

std::optional<PageImageSize> pageImageSize(const Rect& cropBox) {
    if (cropBox.isNull()) return std::nullopt;
    double width = cropBox.width(), height = cropBox.height();
    if (!(width > 1) || !(height > 1) || !std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    double scale = std::min(std::sqrt(pixelBudget / (width * height)), maximumScale);
    auto pixelWidth = platform::Bitmap::side(width * scale);
    auto pixelHeight = platform::Bitmap::side(height * scale);
    if (!pixelWidth || !pixelHeight) return std::nullopt;
    return PageImageSize{*pixelWidth, *pixelHeight, scale};
}

std::optional<platform::Bitmap> renderPageImage(const platform::PDFPage& page) {
    auto size = pageImageSize(page.cropBox());
    if (!size) return std::nullopt;
    // A page turned a quarter is shown, and so drawn, with its sides exchanged.
    bool quarterTurn = page.rotation() % 180 != 0;
    int width = quarterTurn ? size->height : size->width;
    int height = quarterTurn ? size->width : size->height;
    return page.renderRGB(size->scale, width, height);
}

std::vector<std::u16string> recognizePageLines(const platform::PDFPage& page, const platform::TextRecognizer& recognizer) {
    auto size = pageImageSize(page.cropBox());
    auto image = renderPageImage(page);
    if (!size || !image) return {};
    auto lines = recognizer.recognizeLines(*image, size->scale);
    if (!lines) {
        logUnavailableRecognizerOnce();
        return {};
    }
    std::vector<std::u16string> result;
    result.reserve(lines->size());
    for (const auto& line : *lines) result.push_back(utf16(line));
    return result;
}

}  // namespace quillar::DocumentStructureEstimator
