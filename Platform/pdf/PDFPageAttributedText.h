#pragma once
// The page text with the font of every unit.
#include "Platform/pdf/PDFPageFont.h"
#include "Platform/pdf/PDFPageText.h"

#include <cstdint>
#include <vector>

namespace quillar::platform {

struct PDFPageAttributedText {
    // The same as PDFPage::text(), read in the same pass.
    PDFPageText text;
    // Each distinct font of the page once.
    std::vector<PDFPageFont> fonts;
    // One per UTF-16 unit of text.characters: an index into fonts, or -1 for a unit without a font (a direction
    // mark, a character the layer could not place, a font drawn at a size that is not finite and positive). Both
    // units of a surrogate pair share their font.
    std::vector<std::int32_t> fontOfUnit;

    // The font of a unit, or nullptr.
    const PDFPageFont* fontAt(std::size_t unit) const {
        if (unit >= fontOfUnit.size() || fontOfUnit[unit] < 0) return nullptr;
        auto index = static_cast<std::size_t>(fontOfUnit[unit]);
        return index < fonts.size() ? &fonts[index] : nullptr;
    }
};

}  // namespace quillar::platform
