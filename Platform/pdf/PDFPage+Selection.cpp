#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageHandle.h"

#include <unicode/ubrk.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillar::platform {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The units one character takes from `unit` on: two for a surrogate pair, else one.
std::size_t characterLength(const std::u16string& text, std::size_t unit) {
    return unit + 1 < text.size() && isHighSurrogate(text[unit]) && isLowSurrogate(text[unit + 1]) ? 2 : 1;
}

double distance(double value, double low, double high) { return value < low ? low - value : value > high ? value - high : 0; }

double distance(const Point& p, const Rect& r) { return std::hypot(distance(p.x, r.minX(), r.maxX()), distance(p.y, r.minY(), r.maxY())); }

double centreDistance(const Point& p, const Rect& r) { return std::hypot(p.x - r.midX(), p.y - r.midY()); }

// A line of the page text with the characters that have bounds, and the way it reads on the page.
struct PlacedLine {
    std::vector<std::size_t> units;  // the first unit of each character with bounds, in text order
    Rect bounds = Rect::null();
    bool vertical = false;  // reads along y
    bool backwards = false;  // reads towards smaller x (across) or larger y (down the page is forwards)
};

std::vector<PlacedLine> placedLines(const PDFPageText& text) {
    std::vector<PlacedLine> result;
    for (const PDFTextRange& line : text.lines()) {
        PlacedLine placed;
        for (std::size_t unit = line.location; unit < line.end(); unit += characterLength(text.characters, unit)) {
            const Rect& bounds = text.characterBounds[unit];
            if (bounds.isNull()) continue;
            placed.units.push_back(unit);
            placed.bounds = placed.bounds.united(bounds);
        }
        if (placed.units.empty()) continue;
        if (placed.units.size() > 1) {
            const Rect& first = text.characterBounds[placed.units.front()];
            const Rect& last = text.characterBounds[placed.units.back()];
            const double dx = last.midX() - first.midX(), dy = last.midY() - first.midY();
            placed.vertical = std::abs(dy) > std::abs(dx);
            placed.backwards = placed.vertical ? dy > 0 : dx < 0;
        }
        result.push_back(std::move(placed));
    }
    return result;
}

// The line nearest the point: nearest across the line's run first, then along it.
const PlacedLine* nearestLine(const std::vector<PlacedLine>& lines, const Point& p) {
    const PlacedLine* best = nullptr;
    std::pair<double, double> bestDistance{std::numeric_limits<double>::infinity(), 0};
    for (const PlacedLine& line : lines) {
        const Rect& b = line.bounds;
        const double alongX = distance(p.x, b.minX(), b.maxX()), alongY = distance(p.y, b.minY(), b.maxY());
        const std::pair<double, double> d = line.vertical ? std::pair{alongX, alongY} : std::pair{alongY, alongX};
        if (!best || d < bestDistance) {
            best = &line;
            bestDistance = d;
        }
    }
    return best;
}

// The character of the line nearest the point (a character under it is at distance 0).
std::size_t nearestUnit(const PDFPageText& text, const PlacedLine& line, const Point& p) {
    std::size_t best = line.units.front();
    std::pair<double, double> bestDistance{std::numeric_limits<double>::infinity(), 0};
    for (std::size_t unit : line.units) {
        const Rect& bounds = text.characterBounds[unit];
        const std::pair<double, double> d{distance(p, bounds), centreDistance(p, bounds)};
        if (d < bestDistance) {
            best = unit;
            bestDistance = d;
        }
    }
    return best;
}

// Whether the point lies in the half of the character's bounds that its line reads into last.
bool inTrailingHalf(const Rect& bounds, const PlacedLine& line, const Point& p) {
    if (line.vertical) return line.backwards ? p.y > bounds.midY() : p.y < bounds.midY();
    return line.backwards ? p.x < bounds.midX() : p.x > bounds.midX();
}

// The caret position (a UTF-16 index between units) for a point; none without any placed character.
std::optional<std::size_t> caret(const PDFPageText& text, const std::vector<PlacedLine>& lines, const Point& p) {
    const PlacedLine* line = nearestLine(lines, p);
    if (!line) return std::nullopt;
    const std::size_t unit = nearestUnit(text, *line, p);
    return inTrailingHalf(text.characterBounds[unit], *line, p) ? unit + characterLength(text.characters, unit) : unit;
}

std::optional<PDFSelection> selectionOf(std::size_t pageIndex, std::shared_ptr<const PDFPageText> text,
                                        std::vector<PDFTextRange> ranges) {
    PDFSelection selection(pageIndex, std::move(text), std::move(ranges));
    if (selection.isEmpty()) return std::nullopt;
    return selection;
}

bool isFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The word-break segment [start, end) of the text that holds `unit`.
std::optional<PDFTextRange> wordAround(const std::u16string& text, std::size_t unit) {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* words = ubrk_open(UBRK_WORD, "", reinterpret_cast<const UChar*>(text.data()),
                                      static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        if (words) ubrk_close(words);
        return std::nullopt;
    }
    const int32_t at = static_cast<int32_t>(unit);
    int32_t start = ubrk_preceding(words, at + 1);
    int32_t end = ubrk_following(words, at);
    ubrk_close(words);
    if (start == UBRK_DONE) start = 0;
    if (end == UBRK_DONE) end = static_cast<int32_t>(text.size());
    if (start > at || end <= at) return PDFTextRange{unit, characterLength(text, unit)};
    return PDFTextRange{static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)};
}

}  // namespace

std::optional<PDFSelection> PDFPage::selection(const Point& from, const Point& to) const {
    if (!isFinite(from) || !isFinite(to)) return std::nullopt;
    auto text = cachedPageText(document_, index_);
    const auto lines = placedLines(*text);
    auto start = caret(*text, lines, from), end = caret(*text, lines, to);
    if (!start || !end) return std::nullopt;
    if (*end < *start) std::swap(start, end);
    return selectionOf(index_, std::move(text), {{*start, *end - *start}});
}

std::optional<PDFSelection> PDFPage::selection(const Rect& rect) const {
    if (rect.isNull()) return std::nullopt;
    auto text = cachedPageText(document_, index_);
    std::vector<PDFTextRange> ranges;
    for (std::size_t unit = 0; unit < text->characterBounds.size(); ++unit) {
        const Rect& bounds = text->characterBounds[unit];
        if (bounds.isNull() || !rect.contains(Point{bounds.midX(), bounds.midY()})) continue;
        if (!ranges.empty() && ranges.back().end() == unit) ++ranges.back().length;
        else ranges.push_back({unit, 1});
    }
    return selectionOf(index_, std::move(text), std::move(ranges));
}

std::optional<PDFSelection> PDFPage::selection(PDFTextRange range) const {
    return selectionOf(index_, cachedPageText(document_, index_), {range});
}

std::optional<PDFSelection> PDFPage::wordSelection(const Point& at) const {
    if (!isFinite(at)) return std::nullopt;
    auto text = cachedPageText(document_, index_);
    const auto lines = placedLines(*text);
    // A point on a character, else on a line between its characters (a space without bounds, say).
    std::optional<std::size_t> unit;
    for (const PlacedLine& line : lines) {
        if (!line.bounds.contains(at)) continue;
        const std::size_t nearest = nearestUnit(*text, line, at);
        if (!unit || distance(at, text->characterBounds[nearest]) < distance(at, text->characterBounds[*unit]))
            unit = nearest;
    }
    if (!unit) return std::nullopt;
    auto word = wordAround(text->characters, *unit);
    if (!word) return std::nullopt;
    return selectionOf(index_, std::move(text), {*word});
}

std::optional<PDFSelection> PDFPage::selectionForAll() const {
    auto text = cachedPageText(document_, index_);
    const std::size_t length = text->characters.size();
    return selectionOf(index_, std::move(text), {{0, length}});
}

}  // namespace quillar::platform
