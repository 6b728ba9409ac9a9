#include "Quillar/reader/softdark/marks/SoftDarkHighlightPDFAnnotation.h"

#include <cstdio>
#include <mutex>
#include <set>

#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

constexpr double blackSum = 0.02;

std::string rectString(const Rect& r) {
    char text[160];
    std::snprintf(text, sizeof text, "{{%g, %g}, {%g, %g}}", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

// A skipped fill is logged once per mark and rectangle, not on every frame that draws it.
bool firstTimeSkipped(const std::string& key) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    std::lock_guard guard(mutex);
    if (seen.size() >= 1024) seen.clear();
    return seen.insert(key).second;
}

}  // namespace

std::optional<SoftDarkHighlightPDFAnnotation> SoftDarkHighlightPDFAnnotation::forMark(const PDFMark& mark) {
    SoftDarkHighlightPDFAnnotation a;
    a.bounds = mark.rect;
    a.userName = mark.name.empty() ? std::nullopt : std::optional(mark.name);
    a.inkRGB = {mark.fill.red, mark.fill.green, mark.fill.blue};
    switch (mark.kind) {
    case PDFMarkKind::highlight:
    case PDFMarkKind::areaHighlight:
        a.inkAlpha = darkHighlightAlpha;
        a.color = platform::RGBAColor{a.inkRGB.red, a.inkRGB.green, a.inkRGB.blue, darkHighlightAlpha};
        a.drawsAsArea = mark.kind == PDFMarkKind::areaHighlight;
        return a;
    case PDFMarkKind::underline:
        a.inkAlpha = 1;
        a.color = platform::RGBAColor{a.inkRGB.red, a.inkRGB.green, a.inkRGB.blue, 1};
        a.inkRect = mark.rect;
        a.alwaysCustomDraw = true;
        return a;
    case PDFMarkKind::area:
        return std::nullopt;
    }
    return std::nullopt;
}

SoftDarkHighlightPDFAnnotation::RGB SoftDarkHighlightPDFAnnotation::effectiveColor() const {
    if (inkRGB.red + inkRGB.green + inkRGB.blue > blackSum) return inkRGB;
    if (color && color->red + color->green + color->blue > blackSum) return {color->red, color->green, color->blue};
    return inkRGB;
}

SoftDarkHighlightPDFAnnotation::Drawing SoftDarkHighlightPDFAnnotation::drawWithBox(
    const std::optional<Rect>& pageCropBox) const {
    return drawWithBox(pageCropBox, SoftDarkPDF::isEnabledHere());
}

SoftDarkHighlightPDFAnnotation::Drawing SoftDarkHighlightPDFAnnotation::drawWithBox(
    const std::optional<Rect>& pageCropBox, bool softDarkHere) const {
    Drawing drawing;
    if (SoftDarkPDF::isBakingPageBitmap()) return drawing;
    if (!softDarkHere && !alwaysCustomDraw) {
        drawing.action = Drawing::Action::base;
        return drawing;
    }
    const RGB ink = effectiveColor();
    drawing.antialiased = !inkRect.has_value();
    if (glowRadius > 0) {
        drawing.glowColor = platform::RGBAColor{ink.red, ink.green, ink.blue, 0.85};
        drawing.glowRadius = glowRadius;
        drawing.glowBias = glowBias;
    }
    drawing.fillColor = {ink.red, ink.green, ink.blue, inkAlpha};
    drawing.fillRect = inkRect.value_or(bounds);

    if (!drawsAsArea) {
        const Rect fill = drawing.fillRect.standardized();
        const double area = fill.width() * fill.height();
        const double limit = pageCropBox ? pageCropBox->width() * pageCropBox->height() * largeFillFraction
                                         : largeFillLimitWithoutPage;
        if (area > limit) {
            const std::string name = userName.value_or("-");
            if (firstTimeSkipped(name + rectString(drawing.fillRect))) {
                char line[512];
                std::snprintf(line, sizeof line,
                              "[SoftDarkScale] !!! annotation-draw SUSPICIOUSLY LARGE fill, skipped name=%s "
                              "fillRect=%s area=%.0f",
                              name.c_str(), rectString(drawing.fillRect).c_str(), area);
                SoftDarkPDF::log(line);
            }
            drawing.action = Drawing::Action::nothing;
            return drawing;
        }
    }
    drawing.action = Drawing::Action::fill;
    return drawing;
}

}  // namespace quillar
