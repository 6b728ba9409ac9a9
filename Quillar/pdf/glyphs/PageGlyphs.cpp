#include "Quillar/pdf/glyphs/PageGlyphs.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageAttributedText.h"
#include "Quillar/structure/figures/TableGridBuilder.h"

namespace quillar {

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

bool hasArea(const Rect& r) { return !r.isNull() && r.width() > 0 && r.height() > 0; }

}  // namespace

bool isBoldFont(const platform::PDFPageFont& font) {
    if (font.boldTrait) return true;
    std::string name = font.name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static constexpr std::array<const char*, 7> fragments{"bold", "cmbx", "sfbx", "cmssbx", "medi", "black", "heavy"};
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](const char* fragment) { return name.find(fragment) != std::string::npos; });
}

std::optional<std::size_t> nearbyCharacterIndex(const platform::PDFPageText& text, std::int64_t index,
                                                const Rect& rect) {
    if (rect.isNull() || rect.size.width < 0 || !(rect.size.height > 0)) return std::nullopt;
    const Rect grown = rect.standardized().insetBy(-0.75, -0.75);
    const auto fits = [&](std::int64_t at) {
        if (at < 0 || static_cast<std::size_t>(at) >= text.characterBounds.size()) return false;
        const Rect& box = text.characterBounds[static_cast<std::size_t>(at)];
        return !box.isNull() && grown.contains(Point{box.midX(), box.midY()});
    };
    if (fits(index)) return static_cast<std::size_t>(index);
    for (std::int64_t step = 1; step <= 3; ++step) {
        if (fits(index + step)) return static_cast<std::size_t>(index + step);
        if (fits(index - step)) return static_cast<std::size_t>(index - step);
    }
    return std::nullopt;
}

std::vector<PDFGlyph> pageGlyphs(const platform::PDFPageAttributedText& attributed) {
    std::vector<PDFGlyph> glyphs;
    const std::u16string& units = attributed.text.characters;
    if (units.empty()) return glyphs;
    std::int64_t counter = 0;
    bool lineStart = true;
    bool first = true;
    Rect previousRect = Rect::null();
    Rect glyphBox = Rect::null();
    for (std::size_t i = 0; i < units.size();) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n') {
            lineStart = true;
            ++i;
            continue;
        }
        const bool pair = isHigh(unit) && i + 1 < units.size() && isLow(units[i + 1]);
        const std::size_t last = pair ? i + 1 : i;
        const char32_t scalar = pair ? 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00)
                                     : char32_t(unit);
        const std::size_t at = i;
        i = last + 1;
        const Rect rect = attributed.text.selectionBounds(at, last);
        if (rect.isNull()) continue;
        if (first || lineStart || !(rect == previousRect)) {
            if (const auto found = nearbyCharacterIndex(attributed.text, counter, rect)) {
                glyphBox = attributed.text.characterBounds[*found];
                counter = static_cast<std::int64_t>(*found) + 1;
            } else {
                glyphBox = rect;
                counter += 1;
            }
        }
        first = false;
        lineStart = false;
        previousRect = rect;
        // A lone surrogate is no white space.
        const bool lone = !pair && (isHigh(unit) || isLow(unit));
        if (!hasArea(glyphBox) || (!lone && u_isUWhiteSpace(UChar32(scalar)))) continue;
        PDFGlyph glyph;
        glyph.index = static_cast<std::int64_t>(at);
        glyph.left = glyphBox.minX();
        glyph.bottom = glyphBox.minY();
        glyph.right = glyphBox.maxX();
        glyph.top = glyphBox.maxY();
        if (const platform::PDFPageFont* font = attributed.fontAt(at)) {
            glyph.size = font->pointSize;
            glyph.isBold = isBoldFont(*font);
        } else {
            glyph.size = rect.height();
        }
        glyph.unicode = static_cast<std::uint32_t>(scalar);
        glyphs.push_back(glyph);
    }
    return glyphs;
}

std::vector<PDFGlyph> pageGlyphs(const platform::PDFPage& page) { return pageGlyphs(page.attributedText()); }

std::vector<PDFGlyph> glyphsInRegion(const platform::PDFDocument& document, int pageIndex, const Rect& region) {
    if (pageIndex < 0 || static_cast<std::size_t>(pageIndex) >= document.pageCount()) return {};
    const Rect grown = region.standardized().insetBy(-1, -1);
    std::vector<PDFGlyph> inside;
    for (const PDFGlyph& glyph : pageGlyphs(document.page(static_cast<std::size_t>(pageIndex)))) {
        if (grown.contains(Point{(glyph.left + glyph.right) / 2, (glyph.bottom + glyph.top) / 2}))
            inside.push_back(glyph);
    }
    return inside;
}

std::vector<TableRule> rulesInRegion(const std::vector<Rect>& rects, const Rect& regionRect) {
    const Rect region = regionRect.standardized();
    std::vector<TableRule> rules;
    for (const Rect& given : rects) {
        if (given.isNull()) continue;
        const Rect r = given.standardized();
        if (r.maxX() < region.minX() - 3 || r.minX() > region.maxX() + 3 || r.maxY() < region.minY() - 3 ||
            r.minY() > region.maxY() + 3)
            continue;
        if (r.height() <= 2.5 && r.width() >= 15)
            rules.push_back({r.minX(), r.midY(), r.maxX(), r.midY(), r.height()});
        else if (r.width() <= 2.5 && r.height() >= 6)
            rules.push_back({r.midX(), r.minY(), r.midX(), r.maxY(), r.width()});
    }
    return TableGridBuilder::mergeRules(std::move(rules), 1);
}

}  // namespace quillar
