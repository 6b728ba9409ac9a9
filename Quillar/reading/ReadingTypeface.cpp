#include "Quillar/reading/ReadingTypeface.h"

namespace quillar {

namespace {
// Main thread only, like every font and style decision of reading mode.
ReadingTypeface currentTypeface;
}  // namespace

double ReadingTypeface::multiplier(LineSpacing spacing) {
    switch (spacing) {
        case LineSpacing::compact: return 0.45;
        case LineSpacing::standard: return 1.0;
        case LineSpacing::relaxed: return 1.6;
    }
    return 1.0;
}

ReadingAttributedText::Font ReadingTypeface::font(Family family, double size, double weight) {
    using Design = ReadingAttributedText::Font::Design;
    ReadingAttributedText::Font font;
    font.pointSize = size;
    font.weight = weight;
    switch (family) {
        case Family::system: font.design = Design::standard; break;
        case Family::serif: font.design = Design::serif; break;
        case Family::rounded: font.design = Design::rounded; break;
    }
    return font;
}

const ReadingTypeface& ReadingTypeface::current() { return currentTypeface; }

void ReadingTypeface::setCurrent(const ReadingTypeface& typeface) { currentTypeface = typeface; }

}  // namespace quillar
