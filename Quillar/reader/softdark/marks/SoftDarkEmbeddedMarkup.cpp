#include "Quillar/reader/softdark/marks/SoftDarkEmbeddedMarkup.h"

#include <algorithm>
#include <string_view>

#include "Quillar/export/AnnotatedPDFOverlay.h"

namespace quillar {

namespace {

std::string_view trimmedSlashes(std::string_view text) {
    while (!text.empty() && text.front() == '/') text.remove_prefix(1);
    while (!text.empty() && text.back() == '/') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<SoftDarkEmbeddedMarkup::Mark> SoftDarkEmbeddedMarkup::mark(
    const platform::PDFFileAnnotation& annotation) {
    const std::string_view userName = annotation.userName ? std::string_view(*annotation.userName) : "";
    if (userName.starts_with(mirroredUserNamePrefix)) return std::nullopt;
    if (annotation.hidden) return std::nullopt;
    Mark mark;
    const std::string_view subtype = trimmedSlashes(annotation.subtype);
    if (subtype == "Highlight")
        mark.kind = Mark::Kind::highlight;
    else if (subtype == "Underline")
        mark.kind = Mark::Kind::underline;
    else
        return std::nullopt;
    if (!annotation.rgb || !(annotation.alpha > 0)) return std::nullopt;
    mark.quads = quads(annotation);
    if (mark.quads.empty()) return std::nullopt;
    mark.rgb = {annotation.rgb->red, annotation.rgb->green, annotation.rgb->blue};
    if (mark.kind == Mark::Kind::highlight && annotation.userName && *annotation.userName == systemUserName) {
        const auto recovered = [](double c) { return std::clamp(1 - (1 - c) / systemHighlightAlpha, 0.0, 1.0); };
        mark.rgb = {recovered(mark.rgb.red), recovered(mark.rgb.green), recovered(mark.rgb.blue)};
    }
    return mark;
}

std::vector<Rect> SoftDarkEmbeddedMarkup::quads(const platform::PDFFileAnnotation& annotation) {
    std::vector<Rect> rects;
    const auto& points = annotation.quadPoints;
    if (points.size() >= 4) {
        for (std::size_t i = 0; i + 4 <= points.size(); i += 4) {
            double minX = points[i].x, maxX = minX, minY = points[i].y, maxY = minY;
            for (std::size_t j = i + 1; j < i + 4; ++j) {
                minX = std::min(minX, points[j].x);
                maxX = std::max(maxX, points[j].x);
                minY = std::min(minY, points[j].y);
                maxY = std::max(maxY, points[j].y);
            }
            const Rect rect(minX, minY, maxX - minX, maxY - minY);
            if (AnnotatedPDFOverlay::isUsableRect(rect)) rects.push_back(rect);
        }
        return rects;
    }
    if (AnnotatedPDFOverlay::isUsableRect(annotation.rect)) rects.push_back(annotation.rect);
    return rects;
}

}  // namespace quillar
