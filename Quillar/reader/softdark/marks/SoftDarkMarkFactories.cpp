#include "Quillar/reader/softdark/marks/SoftDarkMarkFactories.h"

#include <algorithm>

#include "Quillar/reader/softdark/marks/SoftDarkHighlightPDFAnnotation.h"

namespace quillar {

namespace {

platform::RGBAColor colour(const TextAnnotationRGBColor& rgb, double alpha) {
    const auto unit = [](std::int64_t c) { return double(std::clamp<std::int64_t>(c, 0, 255)) / 255; };
    return {unit(rgb.r), unit(rgb.g), unit(rgb.b), alpha};
}

constexpr double underlineOffset = 0.15;
constexpr double minimumUnderline = 0.625;
constexpr double maximumUnderline = 2;
constexpr double areaBorderWidth = 2;
constexpr double areaFillAlpha = 0.12;

}  // namespace

PDFMark makeHighlightAnnotation(const TextAnnotationRGBColor& rgb, const Rect& line, bool isArea) {
    const Rect rect = line.standardized();
    PDFMark mark;
    mark.kind = isArea ? PDFMarkKind::areaHighlight : PDFMarkKind::highlight;
    const double height = rect.height();
    const double inset = isArea ? 0 : std::min(std::max(0.5 * height - 1, 0.0), 0.18 * height);
    mark.rect = rect.insetBy(0, inset);
    mark.fill = colour(rgb, SoftDarkHighlightPDFAnnotation::lightHighlightAlpha);
    return mark;
}

PDFMark makeUnderlineAnnotation(const TextAnnotationRGBColor& rgb, const Rect& line) {
    const Rect rect = line.standardized();
    PDFMark mark;
    mark.kind = PDFMarkKind::underline;
    const double thickness = std::clamp(rect.height() / 4, minimumUnderline, maximumUnderline);
    mark.rect = Rect(rect.minX(), rect.minY() + underlineOffset * rect.height(), std::max(rect.width(), 1.0), thickness);
    mark.fill = colour(rgb, 1);
    mark.antialiased = false;
    return mark;
}

PDFMark makeAreaAnnotation(const TextAnnotationRGBColor& rgb, const Rect& rect) {
    PDFMark mark;
    mark.kind = PDFMarkKind::area;
    mark.rect = rect.standardized();
    mark.fill = colour(rgb, areaFillAlpha);
    mark.border = PDFMarkBorder{colour(rgb, 1), areaBorderWidth};
    return mark;
}

}  // namespace quillar
