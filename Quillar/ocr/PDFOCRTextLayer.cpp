#include "Quillar/ocr/PDFOCRTextLayer.h"

#include <algorithm>

#include "Quillar/annotations/HighlightBands.h"

namespace quillar {

std::optional<PDFOCRTextLayer::Capture> PDFOCRTextLayer::capture(const std::vector<Rect>& rects, int pageIndex,
                                                                 const PDFOCRTextLayer& layer) {
    const auto page = std::find_if(layer.pages.begin(), layer.pages.end(),
                                   [&](const Page& p) { return p.index == pageIndex; });
    if (page == layer.pages.end() || pageIndex < 0) return std::nullopt;
    Capture result;
    for (const auto& line : page->lines) {
        const Rect lr = line.rect.standardized();
        std::vector<bool> covered(line.words.size(), false);
        for (const auto& raw : rects) {
            const Rect r = raw.standardized();
            const double overlap = std::min(lr.maxY(), r.maxY()) - std::max(lr.minY(), r.minY());
            if (!(overlap > 0 && overlap >= 0.5 * std::min(lr.height(), r.height()))) continue;
            for (std::size_t i = 0; i < line.words.size(); ++i) {
                const Rect w = line.words[i].rect.standardized();
                if (std::min(w.maxX(), r.maxX()) > std::max(w.minX(), r.minX())) covered[i] = true;
            }
        }
        // Consecutive covered words form one run.
        for (std::size_t i = 0; i < line.words.size();) {
            if (!covered[i]) {
                ++i;
                continue;
            }
            Rect run = Rect::null();
            std::string text;
            for (; i < line.words.size() && covered[i]; ++i) {
                run = run.united(line.words[i].rect.standardized());
                if (!text.empty()) text += ' ';
                text += line.words[i].text;
            }
            Rect rounded = run;
            if (!captureRectRoundTrips(pageIndex, rounded, 0.01)) continue;
            result.positions.push_back(AnnotationPosition{
                {roundedToHundredths(run.minX()), roundedToHundredths(run.maxY())},
                {roundedToHundredths(run.maxX()), roundedToHundredths(run.minY())},
                pageIndex + 1});
            if (!result.text.empty()) result.text += '\n';
            result.text += text;
        }
    }
    if (result.positions.empty()) return std::nullopt;
    return result;
}

}  // namespace quillar
