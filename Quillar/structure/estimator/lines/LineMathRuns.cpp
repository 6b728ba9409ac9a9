#include "Quillar/structure/estimator/lines/LineMathRuns.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Quillar/structure/estimator/lines/LineFacts.h"
#include "Quillar/structure/estimator/records/MathSymbols.h"
#include "Quillar/structure/estimator/records/PatternTables.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isPlaceholder(char16_t unit) { return unit == 0xFFFC || unit == 0xFFFD || (unit >= 0xE000 && unit <= 0xF8FF); }
bool isOpener(char16_t unit) { return unit == u'(' || unit == u'[' || unit == u'{'; }
bool isCloser(char16_t unit) { return unit == u')' || unit == u']' || unit == u'}'; }
bool isASCIIDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool inSet(const GraphemeSet& set, std::u16string_view text, std::int64_t index) {
    auto character = unitText(text, index);
    return character && set.contains(*character);
}

// The per-unit evidence of one line and the rules that read it.
struct SpanFinder {
    std::u16string_view text;
    const std::vector<FaceClass>& faces;
    const std::vector<bool>& small;
    const std::optional<std::vector<bool>>& tight;
    const std::optional<std::vector<bool>>& wide;
    std::int64_t count;

    char16_t unit(std::int64_t i) const { return text[std::size_t(i)]; }
    FaceClass face(std::int64_t i) const { return faces[std::size_t(i)]; }
    bool isSmall(std::int64_t i) const { return small[std::size_t(i)]; }
    bool isWide(std::int64_t i) const { return wide && i >= 0 && i < count && (*wide)[std::size_t(i)]; }
    // True where no glyph geometry tells otherwise.
    bool isTight(std::int64_t i) const { return !tight || (*tight)[std::size_t(i)]; }
    bool isSpace(std::int64_t i) const { return isSpaceUnit(text, i); }
    bool isUpright(std::int64_t i) const { return face(i) != FaceClass::italic && face(i) != FaceClass::math; }
    bool isMathRoman(std::int64_t i) const { return isUprightMathUnit(text, i, faces); }
    bool isLetter(std::int64_t i) const { return !isSurrogate(unit(i)) && u_isUAlphabetic(UChar32(unit(i))); }
    bool isScriptLetter(std::int64_t i) const { return isWesternLetterUnit(text, i); }
    bool isItalicScriptLetter(std::int64_t i) const { return face(i) == FaceClass::italic && isScriptLetter(i); }
    bool isDigitOrSeparator(std::int64_t i) const { return isASCIIDigit(unit(i)) || isDecimalSeparator(text, i); }
    bool isSeed(std::int64_t i) const { return isMathSeed(text, i, faces); }
    std::int64_t italicRun(std::int64_t from, std::int64_t step, std::int64_t floor) const {
        return countItalicLetters(text, from, step, floor, count, faces, small);
    }

    bool bridgesGap(std::int64_t j, std::int64_t& reachedAt) const;
    void growBackward(std::int64_t& start, std::int64_t end, std::int64_t floor) const;
    void takeNumbersBesideOperators(std::int64_t& start, std::int64_t& end, std::int64_t floor) const;
    void wrapInBrackets(std::int64_t& start, std::int64_t& end, std::int64_t floor) const;
    bool keeps(std::int64_t start, std::int64_t end) const;
    void extendRight(std::int64_t& end, std::int64_t start, std::int64_t floor) const;
    bool takesTrailingBracketGroup(std::int64_t& end) const;
};

// A run of spaces, plain tokens and short italic names from j that reaches math again, with few items and only
// function names among its words.
bool SpanFinder::bridgesGap(std::int64_t j, std::int64_t& reachedAt) const {
    std::int64_t items = 0;
    bool spaceSeen = false;
    std::u16string word;
    std::vector<std::u16string> words;
    auto closeWord = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    std::int64_t u = j;
    while (true) {
        if (isSeed(u)) break;
        if (isWide(u)) return false;
        if (isMathRoman(u)) {
            if (isLetter(u)) {
                word.push_back(unit(u));
            } else {
                closeWord();
            }
            if (++u >= count) return false;
            continue;
        }
        closeWord();
        if (isSpace(u)) {
            ++items;
            spaceSeen = true;
            if (++u >= count) return false;
            continue;
        }
        if (inSet(mathTextCharacters(), text, u) || inSet(mathSymbols(), text, u)) {
            ++items;
            if (++u >= count) return false;
            continue;
        }
        if (face(u) != FaceClass::italic || !isScriptLetter(u) || isSmall(u)) return false;
        std::int64_t n = italicRun(u, 1, 0);
        std::int64_t x = u + n;
        if (n >= 4 || x >= count) return false;
        for (std::int64_t k = u; k <= x; ++k) {
            if (!isTight(k)) return false;
        }
        u = x;
    }
    closeWord();
    bool bridged = !isWide(u) && items < 4 && (!spaceSeen || areMathFunctionNames(words));
    if (bridged) reachedAt = u;
    return bridged;
}

void SpanFinder::growBackward(std::int64_t& start, std::int64_t end, std::int64_t floor) const {
    while (floor < start) {
        std::int64_t w = start - 1, u = start;
        if (isSpace(w) || isWide(u)) return;
        bool taken;
        if (isSmall(w) || isDigitOrSeparator(w)) {
            taken = true;
        } else if (isOpener(unit(w)) && isUpright(w)) {
            bool needsOpener = bracketBalance(text, start, end).unmatched > 0 || isBlankBetween(text, end, count);
            taken = needsOpener && (isMathRoman(w) || isTight(u));
        } else {
            taken = (isMathRoman(w) && !isLetter(w)) || (isItalicScriptLetter(w) && isTight(u));
        }
        if (!taken) return;
        if (face(w) == FaceClass::italic && italicRun(w, -1, floor) > 3) return;
        start = w;
    }
}

void SpanFinder::takeNumbersBesideOperators(std::int64_t& start, std::int64_t& end, std::int64_t floor) const {
    if (isMathOperator(text, end)) {
        std::int64_t k = end + 1;
        if (k < count && isSpace(k)) ++k;
        if (k < count && isDigitOrSeparator(k) && !isWide(k)) {
            end = k;
            while (end + 1 < count && isDigitOrSeparator(end + 1) && !isWide(end + 1)) ++end;
        }
    }
    if (isMathOperator(text, start)) {
        std::int64_t k = start - 1;
        if (k >= floor && isSpace(k)) --k;
        if (k >= floor && isDigitOrSeparator(k) && !isWide(k + 1)) {
            start = k;
            while (start - 1 >= floor && isDigitOrSeparator(start - 1) && !isWide(start)) --start;
        }
    }
}

void SpanFinder::wrapInBrackets(std::int64_t& start, std::int64_t& end, std::int64_t floor) const {
    while (floor < start) {
        std::int64_t w = start - 1;
        if (!isOpener(unit(w)) || !isUpright(w)) return;
        if (isWide(start) || (!isMathRoman(w) && !isTight(start))) return;
        std::int64_t c = end + 1;
        if (end + 2 < count && isSpace(end + 1)) c = end + 2;
        if (c >= count || !isCloser(unit(c)) || !isUpright(c) || isWide(c)) return;
        if (c == end + 1 && !isMathRoman(c) && !isTight(c)) return;
        if (!isBracketPair(text, w, c)) return;
        start = w;
        end = c;
        extendRight(end, start, floor);
    }
}

bool SpanFinder::keeps(std::int64_t start, std::int64_t end) const {
    std::int64_t nonSpace = 0, seeds = 0, seedsNotSmall = 0, seedLetters = 0, italicLetters = 0, placeholders = 0,
                 operators = 0, smallDigits = 0;
    for (std::int64_t i = start; i <= end; ++i) {
        bool seed = isSeed(i);
        if (!isSpace(i)) ++nonSpace;
        if (seed) {
            ++seeds;
            if (!isSmall(i)) ++seedsNotSmall;
            if (isLetter(i) || isSurrogate(unit(i)) || unit(i) == u'√') ++seedLetters;
        } else if (isItalicScriptLetter(i)) {
            ++italicLetters;
        }
        if (isPlaceholder(unit(i))) ++placeholders;
        if (inSet(nonLetterMathSymbols(), text, i)) ++operators;
        if (isSmall(i) && isASCIIDigit(unit(i))) ++smallDigits;
    }
    std::int64_t letters = seedsNotSmall >= 1 ? seedLetters + italicLetters : seedLetters;
    if (placeholders >= 1) return true;
    return letters >= 1 && (seeds >= 2 || (nonSpace >= 2 && (operators >= 1 || smallDigits >= 1)));
}

// An opener right after the span, closed within 8 units by its partner with a letter between.
bool SpanFinder::takesTrailingBracketGroup(std::int64_t& end) const {
    std::int64_t q = end + 1;
    if (q >= count || !isOpener(unit(q)) || !isUpright(q) || !isTight(q) || isWide(q) || end + 2 >= count) return false;
    bool letterSeen = false;
    for (std::int64_t k = end + 2; k < count && k - q <= 8 && isTight(k) && !isWide(k); ++k) {
        if (isUpright(k) && isCloser(unit(k))) {
            if (letterSeen && isBracketPair(text, q, k)) {
                end = k;
                return true;
            }
            return false;
        }
        if (isItalicScriptLetter(k)) {
            letterSeen = true;
        } else if (!(isASCIIDigit(unit(k)) || isSmall(k) || unit(k) == u',')) {
            return false;
        }
    }
    return false;
}

void SpanFinder::extendRight(std::int64_t& end, std::int64_t start, std::int64_t floor) const {
    while (end + 1 < count) {
        std::int64_t p = end + 1;
        bool take = false;
        if (!isSpace(p) && !isWide(p)) {
            if (isSmall(p) || isDigitOrSeparator(p)) {
                take = true;
            } else if (isUpright(p) && isCloser(unit(p))) {
                bool ownCloser = bracketBalance(text, start, end).open > 0 || isBlankBefore(text, start);
                take = ownCloser && (isMathRoman(p) || isTight(p));
            } else if (isMathRoman(p)) {
                take = !isLetter(p);
            } else if (isItalicScriptLetter(p)) {
                take = isTight(p);
            }
        }
        if (take) {
            if (face(p) == FaceClass::italic && !isSmall(p) && floor <= p && italicRun(p, 1, floor) > 3) return;
            end = p;
            continue;
        }
        if (takesTrailingBracketGroup(end)) continue;
        bool spaceThenCloser = end + 2 < count && isSpace(end + 1) && isCloser(unit(end + 2)) && !isWide(end + 2) &&
                               face(end + 2) != FaceClass::italic && bracketBalance(text, start, end).open > 0;
        if (!spaceThenCloser) return;
        end += 2;
    }
}

std::vector<TextRange> findSpans(const SpanFinder& finder) {
    std::vector<TextRange> spans;
    std::int64_t floor = 0, n = finder.count;
    std::int64_t p = 0;
    while (p < n) {
        if (!finder.isSeed(p)) {
            ++p;
            continue;
        }
        std::int64_t start = p, end = p;
        for (std::int64_t j = start + 1; j < n;) {
            if (finder.isSeed(j)) {
                if (finder.isWide(j)) break;
                end = j++;
                continue;
            }
            std::int64_t reached = 0;
            if (!finder.bridgesGap(j, reached)) break;
            end = reached;
            j = reached + 1;
        }
        finder.extendRight(end, start, floor);
        finder.growBackward(start, end, floor);
        finder.extendRight(end, start, floor);
        finder.takeNumbersBesideOperators(start, end, floor);
        finder.wrapInBrackets(start, end, floor);
        while (end > start && isOpener(finder.unit(end)) && finder.isUpright(end)) --end;
        while (start < end && isCloser(finder.unit(start)) && finder.isUpright(start)) ++start;
        if (start > floor && isLowSurrogate(finder.unit(start))) --start;
        if (isHighSurrogate(finder.unit(end)) && end + 1 < n) ++end;
        if (finder.keeps(start, end)) {
            spans.push_back({std::size_t(start), std::size_t(end - start + 1)});
            floor = end + 1;
        }
        p = end + 1;
    }
    return spans;
}

bool isFiniteRect(const Rect& rect) {
    return std::isfinite(rect.minX()) && std::isfinite(rect.maxX()) && std::isfinite(rect.minY()) &&
           std::isfinite(rect.maxY());
}

// Tight: the unit and the one before it have glyphs, less than 0.12 × the size apart. Wide: more than 1.5 × the size
// after the last glyph before it.
void measureSpacing(const std::vector<UnitGeometry>& units, double fontSize, std::vector<bool>& tight,
                    std::vector<bool>& wide) {
    tight.assign(units.size(), false);
    wide.assign(units.size(), false);
    std::optional<double> lastRight;
    for (std::size_t j = 0; j < units.size(); ++j) {
        if (j > 0 && units[j].size > 0 && units[j - 1].size > 0) {
            tight[j] = units[j].x0 - units[j - 1].x1 < 0.12 * fontSize;
        }
        if (lastRight) wide[j] = units[j].x0 - *lastRight > 1.5 * fontSize;
        if (units[j].size > 0) lastRight = units[j].x1;
    }
}

std::optional<AnnotationPosition> selectionQuad(const platform::PDFPageText& text, std::int64_t from, std::int64_t to,
                                                std::int64_t pageIndex, double fontSize) {
    if (from < 0 || to < from) return std::nullopt;
    Rect bounds = text.selectionBounds(std::size_t(from), std::size_t(to));
    if (bounds.isNull() || !isFiniteRect(bounds) || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;
    double minY = roundedToHundredths(bounds.minY()), maxY = roundedToHundredths(bounds.maxY());
    double minX = roundedToHundredths(bounds.minX()), maxX = roundedToHundredths(bounds.maxX());
    double top = maxY, bottom = minY;
    if (maxY - minY > 3 * fontSize) {
        double middle = (maxY + minY) / 2;
        top = middle + 1.5 * fontSize;
        bottom = middle - 1.5 * fontSize;
    }
    return AnnotationPosition{{minX, top}, {maxX, bottom}, pageIndex + 1};
}

}  // namespace

bool isMathSeed(std::u16string_view text, std::int64_t index, const std::vector<FaceClass>& faces) {
    if (index < 0 || index >= std::int64_t(text.size())) return false;
    char16_t unit = text[std::size_t(index)];
    if (isPlaceholder(unit)) return true;
    bool mathFace = index < std::int64_t(faces.size()) && faces[std::size_t(index)] == FaceClass::math;
    return mathFace && !isDecimalSeparator(text, index) && (isSurrogate(unit) || !isSpaceUnit(text, index));
}

bool isMathOperator(std::u16string_view text, std::int64_t index) {
    if (!inSet(nonLetterMathSymbols(), text, index)) return false;
    char16_t unit = text[std::size_t(index)];
    return !isOpener(unit) && !isCloser(unit);
}

std::vector<TextRange> mathSpans(std::u16string_view text, const std::vector<FaceClass>& faces,
                                 const std::vector<bool>& small, const std::optional<std::vector<bool>>& tight,
                                 const std::optional<std::vector<bool>>& wide) {
    std::size_t n = text.size();
    if (n == 0 || faces.size() != n || small.size() != n || (tight && tight->size() != n) || (wide && wide->size() != n)) {
        return {};
    }
    return findSpans(SpanFinder{text, faces, small, tight, wide, std::int64_t(n)});
}

void extendMathSpanRight(std::int64_t& end, std::int64_t count, std::u16string_view text,
                         const std::optional<std::vector<bool>>& wide, const std::vector<bool>& small,
                         const std::vector<FaceClass>& faces, std::int64_t start,
                         const std::optional<std::vector<bool>>& tight, std::int64_t floor) {
    auto n = std::size_t(count);
    if (count != std::int64_t(text.size()) || faces.size() != n || small.size() != n || (tight && tight->size() != n) ||
        (wide && wide->size() != n) || start < 0 || end < start || end >= count) {
        return;
    }
    SpanFinder{text, faces, small, tight, wide, count}.extendRight(end, start, floor);
}

std::optional<Rect> glyphBox(const std::vector<UnitGeometry>& units, std::int64_t offset, std::int64_t length,
                             double fontSize) {
    if (!(fontSize > 0) || offset < 0 || length < 0 || offset + length > std::int64_t(units.size())) return std::nullopt;
    std::vector<const UnitGeometry*> sized, standing;
    for (std::int64_t i = offset; i < offset + length; ++i) {
        const UnitGeometry& unit = units[std::size_t(i)];
        if (!(unit.size > 0)) continue;
        sized.push_back(&unit);
        if (!unit.hangs) standing.push_back(&unit);
    }
    if (sized.empty()) return std::nullopt;
    const auto& base = standing.empty() ? sized : standing;
    double maxSize = 0;
    for (const auto* unit : base) maxSize = std::max(maxSize, unit->size);
    std::map<double, std::int64_t> countsByKey;  // keys on a quarter-point grid, kept as doubles
    std::int64_t core = 0;
    for (const auto* unit : base) {
        if (unit->size < 0.85 * maxSize) continue;
        ++core;
        ++countsByKey[std::round(unit->y * 4)];
    }
    std::optional<double> key;
    for (const auto& [candidate, count] : countsByKey) {
        if (count * 3 >= core) {
            key = candidate;
            break;
        }
    }
    double baseline = key.value_or(std::round(sized.front()->y * 4)) * 0.25;
    double top = baseline + 0.9 * fontSize, bottom = baseline - 0.3 * fontSize;
    double minX = sized.front()->x0, maxX = sized.front()->x1;
    for (const auto* unit : sized) {
        if (std::abs(unit->y - baseline) <= 0.75 * fontSize && !unit->hangs) {
            top = std::max(top, unit->y + 0.45 * unit->size);
            bottom = std::min(bottom, unit->y - 0.2 * unit->size);
        }
        minX = std::min(minX, unit->x0);
        maxX = std::max(maxX, unit->x1);
    }
    if (!(maxX > minX)) return std::nullopt;
    Rect box(minX, bottom, maxX - minX, top - bottom);
    if (!isFiniteRect(box)) return std::nullopt;
    return box;
}

std::vector<InlineMathRun> lineMathRuns(const platform::PDFPageAttributedText& page, std::int64_t first,
                                        std::int64_t last, std::int64_t pageIndex, const std::vector<UnitGeometry>& units,
                                        const std::optional<std::vector<FaceClass>>& marks, double fontSize) {
    const auto& characters = page.text.characters;
    std::int64_t length = last - first + 1;
    if (length <= 0 || first < 0 || last >= std::int64_t(characters.size())) return {};
    auto n = std::size_t(length);
    std::vector<FaceClass> faces = marks && marks->size() == n ? *marks : std::vector<FaceClass>(n, FaceClass::unknown);
    std::vector<bool> small(n, false);
    bool unitsMatch = units.size() == n;
    std::map<std::int32_t, bool> mathFontByIndex;
    for (std::size_t i = 0; i < n; ++i) {
        if (unitsMatch) {
            faces[i] = units[i].face;
            if (units[i].size > 0 && units[i].size <= 0.75 * fontSize) small[i] = true;
        }
        const platform::PDFPageFont* font = page.fontAt(std::size_t(first) + i);
        if (!font || !fontFacts(*font)) continue;
        std::int32_t fontIndex = page.fontOfUnit[std::size_t(first) + i];
        auto [known, inserted] = mathFontByIndex.try_emplace(fontIndex, false);
        if (inserted) known->second = isMathFont(font->name);
        if (known->second) faces[i] = FaceClass::math;
        if (font->pointSize <= 0.75 * fontSize) small[i] = true;
    }
    std::u16string_view text = std::u16string_view(characters).substr(std::size_t(first), n);

    std::optional<std::vector<bool>> tight, wide;
    std::vector<UnitGeometry> working = units;
    if (unitsMatch) {
        tight.emplace();
        wide.emplace();
        measureSpacing(units, fontSize, *tight, *wide);
        for (std::size_t i = 0; i < n; ++i) {
            if (text[i] == u'√') working[i].hangs = true;
        }
    }

    std::vector<InlineMathRun> runs;
    for (const TextRange& span : mathSpans(text, faces, small, tight, wide)) {
        auto c = std::int64_t(span.location), d = std::int64_t(span.length);
        InlineMathRun run;
        run.textOffset = c;
        run.utf16Length = d;
        std::optional<Rect> box = unitsMatch ? glyphBox(working, c, d, fontSize) : std::nullopt;
        if (box) {
            run.quad = roundedQuad(*box, pageIndex);
            run.boxFromGlyphs = true;
        } else if (auto quad = selectionQuad(page.text, first + c, first + c + d - 1, pageIndex, fontSize)) {
            run.quad = *quad;
        } else {
            continue;
        }
        runs.push_back(run);
    }
    return runs;
}

}  // namespace quillar::DocumentStructureEstimator
