#include "Quillar/structure/legacy/ShippedStructure11/rows/InlineMathSpanMerging.h"

#include <algorithm>
#include <cmath>

#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

struct Box {
    double minX, maxX, minY, maxY;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    double area() const { return width() * height(); }
};

Box boxOf(const AnnotationPosition& quad) {
    return {std::min(quad.topLeft.x, quad.bottomRight.x), std::max(quad.topLeft.x, quad.bottomRight.x),
            std::min(quad.topLeft.y, quad.bottomRight.y), std::max(quad.topLeft.y, quad.bottomRight.y)};
}

void setUnion(AnnotationPosition& quad, const Box& a, const Box& b) {
    quad.topLeft = {std::min(a.minX, b.minX), std::max(a.maxY, b.maxY)};
    quad.bottomRight = {std::max(a.maxX, b.maxX), std::min(a.minY, b.minY)};
}

bool mergesInto(const DocumentInlineMathSpan& last, const DocumentInlineMathSpan& span) {
    if (last.suppressed) return false;
    if (span.blockTextOffset - (last.blockTextOffset + last.utf16Length) > 1) return false;
    if (span.quad.page != last.quad.page) return false;
    const Box l = boxOf(last.quad), s = boxOf(span.quad);
    if (!(std::min(l.maxY, s.maxY) > std::max(l.minY, s.minY))) return false;
    return std::max(s.minX - l.maxX, l.minX - s.maxX) <= std::max(last.fontSize, span.fontSize);
}

std::vector<DocumentInlineMathSpan> merged(const std::vector<DocumentInlineMathSpan>& spans) {
    std::vector<DocumentInlineMathSpan> output;
    for (const auto& span : spans) {
        if (output.empty() || !mergesInto(output.back(), span)) {
            output.push_back(span);
            continue;
        }
        auto& last = output.back();
        const Box l = boxOf(last.quad), s = boxOf(span.quad);
        last.utf16Length = span.blockTextOffset + span.utf16Length - last.blockTextOffset;
        setUnion(last.quad, l, s);
    }
    return output;
}

// The area two boxes share; 0 when they do not overlap with a positive area.
double overlapArea(const Box& a, const Box& b) {
    const double width = std::min(a.maxX, b.maxX) - std::max(a.minX, b.minX);
    const double height = std::min(a.maxY, b.maxY) - std::max(a.minY, b.minY);
    return width > 0 && height > 0 ? width * height : 0;
}

void suppressCovered(std::vector<DocumentInlineMathSpan>& spans) {
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Box small = boxOf(spans[i].quad);
        if (!(small.width() > 0) || !(small.height() > 0)) continue;
        for (std::size_t j = 0; j < spans.size(); ++j) {
            if (j == i || spans[j].suppressed || spans[j].quad.page != spans[i].quad.page) continue;
            const Box large = boxOf(spans[j].quad);
            const double shared = overlapArea(small, large);
            if (!(shared > 0) || !(shared >= 0.7 * small.area()) || !(small.area() < large.area())) continue;
            spans[i].suppressed = true;
            setUnion(spans[j].quad, small, large);
            break;
        }
    }
}

void capHeights(std::vector<DocumentInlineMathSpan>& spans) {
    for (auto& span : spans) {
        if (span.suppressed) continue;
        const double top = span.quad.topLeft.y, bottom = span.quad.bottomRight.y;
        if (!(std::abs(top - bottom) > 3 * span.fontSize)) continue;
        const double centre = (top + bottom) / 2;
        span.quad.topLeft.y = centre + 1.5 * span.fontSize;
        span.quad.bottomRight.y = centre - 1.5 * span.fontSize;
    }
}

}  // namespace

std::vector<DocumentInlineMathSpan> mergeInlineMathSpans(std::vector<DocumentInlineMathSpan> spans) {
    if (spans.size() < 2) return spans;
    sortSpansByOffset(spans);
    auto output = merged(spans);
    suppressCovered(output);
    capHeights(output);
    return output;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
