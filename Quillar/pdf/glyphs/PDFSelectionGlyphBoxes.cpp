#include "Quillar/pdf/glyphs/PDFSelectionGlyphBoxes.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <set>

#include "Platform/pdf/PDFSelection.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The scalars of UTF-16 text; a lone surrogate stands for itself.
std::u32string scalarsOf(std::u16string_view units) {
    std::u32string scalars;
    scalars.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1])) {
            scalars.push_back(0x10000 + ((char32_t(units[i]) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            scalars.push_back(units[i]);
        }
    }
    return scalars;
}

// A lone surrogate counts as a character, never as white space.
bool isSpace(char32_t scalar) {
    if (scalar >= 0xD800 && scalar <= 0xDFFF) return false;
    return u_isUWhiteSpace(UChar32(scalar));
}

bool startsWithAt(const std::u32string& text, std::size_t at, const std::u32string& prefix) {
    return at <= text.size() && text.size() - at >= prefix.size() && text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

bool containsCJK(std::u16string_view text) {
    for (char32_t scalar : scalarsOf(text))
        if (CJKText::isCJK(scalar)) return true;
    return false;
}

std::optional<PDFSelectionGlyphBoxes> PDFSelectionGlyphBoxes::make(const platform::PDFSelection& selection,
                                                                   const std::vector<platform::PDFSelection>& lines) {
    bool anyCJK = false;
    for (std::size_t page : selection.pages()) {
        const auto text = selection.pageText(page);
        if (text && containsCJK(text->characters)) {
            anyCJK = true;
            break;
        }
    }
    if (!anyCJK) return std::nullopt;

    std::vector<std::optional<Located>> located;
    std::map<std::size_t, std::size_t> bounds;  // page → 1 + the last page index a located line needs
    std::map<std::size_t, std::shared_ptr<const platform::PDFPageText>> texts;
    for (const platform::PDFSelection& line : lines) {
        const auto pages = line.pages();
        std::optional<Located> found;
        if (pages.size() == 1) {
            auto& text = texts[pages.front()];
            if (!text) text = line.pageText(pages.front());
            if (text) found = locate(line, pages.front(), *text);
        }
        if (found && !found->units.empty()) {
            std::size_t& bound = bounds[found->page];
            bound = std::max(bound, found->units.back() + 1);
        }
        located.push_back(std::move(found));
    }
    std::map<std::size_t, GlyphMap> maps;
    for (const auto& [page, bound] : bounds) maps[page] = pageGlyphMap(*texts[page], bound);

    PDFSelectionGlyphBoxes boxes;
    for (const auto& line : located) boxes.pieceBoxes.push_back(line ? boxesOfLine(*line, maps) : std::nullopt);
    boxes.selectionBoxes = alignToSelection(boxes.pieceBoxes, lines, selection.string());
    return boxes;
}

std::optional<PDFSelectionGlyphBoxes::Located> PDFSelectionGlyphBoxes::locate(const platform::PDFSelection& line,
                                                                              std::size_t page,
                                                                              const platform::PDFPageText& text) {
    const std::u16string lineText = line.string();
    if (lineText.empty()) return std::nullopt;
    const auto ranges = line.ranges(page);
    if (ranges.empty()) return std::nullopt;
    Located located;
    located.page = page;
    for (const platform::PDFTextRange& range : ranges) {
        if (range.end() > text.characters.size()) return std::nullopt;
        for (std::size_t i = range.location; i < range.end(); ++i) located.units.push_back(i);
    }
    while (located.units.size() > lineText.size()) {
        const char16_t last = text.characters[located.units.back()];
        if (last != u'\n' && last != u'\r') break;
        located.units.pop_back();
    }
    if (located.units.size() != lineText.size()) return std::nullopt;
    for (std::size_t i = 0; i < lineText.size(); ++i)
        if (text.characters[located.units[i]] != lineText[i]) return std::nullopt;
    located.scalars = scalarsOf(lineText);
    return located;
}

PDFSelectionGlyphBoxes::GlyphMap PDFSelectionGlyphBoxes::pageGlyphMap(const platform::PDFPageText& text,
                                                                      std::size_t bound) {
    // The page layer gives every unit its own bounds, so a character's glyph is the box at its own index; it is kept
    // only where it sits on the character's selection rectangle, as a glyph read for a wider rectangle would not.
    GlyphMap map;
    const std::u16string& units = text.characters;
    const std::size_t end = std::min(units.size(), bound);
    bool lineStart = true;
    bool current = false;
    Rect previous = Rect::zero();
    Rect glyph = Rect::null();
    for (std::size_t i = 0; i < end;) {
        const char16_t unit = units[i];
        if (unit == u'\n' || unit == u'\r') {
            lineStart = true;
            previous = Rect::zero();
            ++i;
            continue;
        }
        const bool pair = isHigh(unit) && i + 1 < units.size() && isLow(units[i + 1]);
        const std::size_t at = i;
        const std::size_t last = pair ? i + 1 : i;
        i = last + 1;
        const Rect rect = text.selectionBounds(at, last);
        if (rect.isNull()) continue;
        if (lineStart || !(rect == previous)) {
            previous = rect;
            const Rect box = at < text.characterBounds.size() ? text.characterBounds[at] : Rect::null();
            const bool sits = !box.isNull() && box.width() > 0 && box.height() > 0 && rect.height() > 0 &&
                              box.insetBy(-0.75, -0.4 * rect.height()).contains(Point{rect.midX(), rect.midY()});
            if (!sits) {
                current = false;
                continue;
            }
            glyph = box;
            current = true;
        } else if (!current) {
            continue;
        }
        const char32_t scalar = pair ? scalarsOf(std::u16string_view(units).substr(at, 2)).front() : char32_t(unit);
        if (!isSpace(scalar)) map[at] = glyph;
        lineStart = false;
    }
    return map;
}

std::optional<PDFSelectionGlyphBoxes::Boxes> PDFSelectionGlyphBoxes::boxesOfLine(
    const Located& located, const std::map<std::size_t, GlyphMap>& maps) {
    const auto map = maps.find(located.page);
    if (map == maps.end()) return std::nullopt;
    Boxes boxes;
    std::size_t position = 0;
    for (char32_t scalar : located.scalars) {
        if (isSpace(scalar) || position >= located.units.size()) {
            boxes.push_back(std::nullopt);
        } else {
            const auto found = map->second.find(located.units[position]);
            boxes.push_back(found == map->second.end() ? std::nullopt : std::optional<Rect>(found->second));
        }
        position += scalar > 0xFFFF ? 2 : 1;
    }
    return boxes;
}

std::optional<PDFSelectionGlyphBoxes::Boxes> PDFSelectionGlyphBoxes::alignToSelection(
    const std::vector<std::optional<Boxes>>& pieces, const std::vector<platform::PDFSelection>& lines,
    std::u16string_view selectionText) {
    const std::u32string all = scalarsOf(selectionText);
    Boxes boxes;
    std::size_t k = 0;
    for (std::size_t line = 0; line < pieces.size() && line < lines.size(); ++line) {
        const std::u32string scalars = scalarsOf(lines[line].string());
        if (scalars.empty()) continue;
        if (!startsWithAt(all, k, scalars)) {
            if (k < all.size() && all[k] == U'\n' && startsWithAt(all, k + 1, scalars)) {
                boxes.push_back(std::nullopt);
                ++k;
            } else {
                return std::nullopt;
            }
        }
        if (pieces[line]) boxes.insert(boxes.end(), pieces[line]->begin(), pieces[line]->end());
        else boxes.insert(boxes.end(), scalars.size(), std::nullopt);
        k += scalars.size();
    }
    while (k < all.size() && (all[k] == U'\n' || all[k] == U'\r')) {
        boxes.push_back(std::nullopt);
        ++k;
    }
    if (k != all.size()) return std::nullopt;
    return boxes;
}

std::optional<std::u16string> textWithoutCJKSpaces(const platform::PDFSelection& selection) {
    const std::u16string text = selection.string();
    if (text.empty()) return std::nullopt;
    const auto boxes = PDFSelectionGlyphBoxes::make(selection, selection.selectionsByLine());
    if (boxes && boxes->selectionBoxes) return CJKText::removingSpacesBetweenCJKAligned(text, *boxes->selectionBoxes);
    return CJKText::removingSpacesBetweenCJK(text);
}

}  // namespace quillar
