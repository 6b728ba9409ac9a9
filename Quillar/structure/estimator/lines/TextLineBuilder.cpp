#include "Quillar/structure/estimator/lines/TextLineBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/estimator/records/CountModes.h"
#include "Quillar/structure/estimator/lines/LineCuts.h"
#include "Quillar/structure/estimator/lines/LineFacts.h"
#include "Quillar/structure/estimator/lines/LineMathRuns.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool isFiniteRect(const Rect& rect) {
    return std::isfinite(rect.minX()) && std::isfinite(rect.maxX()) && std::isfinite(rect.minY()) &&
           std::isfinite(rect.maxY());
}

// What the characters of one line carry: their sizes and names, and how many are bold or in a math font.
struct FontCounts {
    std::map<double, std::int64_t> sizes;
    std::map<std::string, std::int64_t> names;
    std::int64_t carrying = 0;
    std::int64_t bold = 0;
    std::int64_t math = 0;
    std::optional<std::int64_t> start;
    std::int64_t last = 0;
};

FontCounts countFonts(const platform::PDFPageAttributedText& page, TextRange range) {
    FontCounts counts;
    std::map<std::int32_t, std::optional<FontFacts>> factsByFont;  // one entry per font met on the line
    const auto& characters = page.text.characters;
    for (std::size_t i = range.location; i < range.end() && i < characters.size(); ++i) {
        char16_t unit = characters[i];
        if (!isSurrogate(unit) && isWhitespaceOrNewlineScalar(unit)) continue;
        if (!counts.start) counts.start = std::int64_t(i);
        counts.last = std::int64_t(i);
        const platform::PDFPageFont* font = page.fontAt(i);
        if (!font) continue;
        auto [entry, inserted] = factsByFont.try_emplace(page.fontOfUnit[i]);
        if (inserted) entry->second = fontFacts(*font);
        if (!entry->second) continue;
        const FontFacts& facts = *entry->second;
        ++counts.sizes[facts.roundedSize];
        ++counts.names[facts.name];
        ++counts.carrying;
        if (facts.isBold) ++counts.bold;
        if (facts.isMath) ++counts.math;
    }
    return counts;
}

bool isSideways(const TextLineContext& context, std::int64_t start, std::int64_t last, const Rect& bounds,
                std::size_t textLength) {
    const PageGlyphJoin* join = context.join;
    if (!join || !join->isReliable) return bounds.height() > 3 * bounds.width() && textLength >= 6;
    std::int64_t vertical = 0, horizontal = 0;
    for (std::int64_t c = start; c <= last && c < std::int64_t(join->glyphOfCharacter.size()); ++c) {
        std::int32_t g = join->glyphOfCharacter[std::size_t(c)];
        if (g < 0 || std::size_t(g) >= join->inventory.glyphs.size()) continue;
        const auto& direction = join->inventory.glyphs[std::size_t(g)].baseline;
        if (std::abs(direction.dy) > 0.999) {
            ++vertical;
        } else if (direction.dx > 0.999) {
            ++horizontal;
        }
    }
    return vertical > 2 && horizontal < vertical;
}

}  // namespace

std::optional<Line> makeTextLine(const TextLineContext& context, TextRange range) {
    const auto& characters = context.page.text.characters;
    if (range.location > characters.size()) return std::nullopt;
    range.length = std::min(range.length, characters.size() - range.location);
    std::u16string trimmed =
        trimmingWhitespaceAndNewlines(std::u16string_view(characters).substr(range.location, range.length));
    if (trimmed.empty()) return std::nullopt;
    ReorderedMarks reordered = reorderCombiningMarks(trimmed);

    FontCounts fonts = countFonts(context.page, range);
    if (fonts.carrying == 0 || !fonts.start) return std::nullopt;
    auto fontSize = modeSize(fonts.sizes);
    if (!fontSize || !(*fontSize > 0)) return std::nullopt;
    std::int64_t start = *fonts.start, last = fonts.last;

    Rect bounds = context.page.text.selectionBounds(std::size_t(start), std::size_t(last));
    if (bounds.isNull() || !isFiniteRect(bounds) || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;

    Line line;
    line.pageIndex = context.pageIndex;
    line.pageHeight = context.pageHeight;
    line.pageBottom = context.pageBottom;
    line.text = std::move(reordered.text);
    if (!reordered.swaps.empty()) line.legacyText = trimmed;
    line.quad = roundedQuad(bounds, context.pageIndex);
    line.fontSize = *fontSize;
    line.isBold = fonts.bold * 2 > fonts.carrying;
    line.fontName = modeName(fonts.names).value_or("");
    line.startCharacterIndex = start;
    line.mathFontRatio = double(fonts.math) / double(fonts.carrying);
    for (const auto& [size, count] : fonts.sizes) {
        if (isSignificantSize(count, fonts.carrying)) line.significantSizes.insert(size);
    }

    bool oneUnitPerCharacter = std::int64_t(line.text.size()) == last - start + 1;
    if (oneUnitPerCharacter) line.units = unitGeometry(context.join, context.facesByFont, start, last);
    for (auto [i, j] : reordered.swaps) {
        if (i != j && std::size_t(i) < line.units.size() && std::size_t(j) < line.units.size()) {
            std::swap(line.units[std::size_t(i)], line.units[std::size_t(j)]);
        }
    }
    if (!line.units.empty() && context.join) {
        auto baseline = context.join->dominantBaseline(TextRange{std::size_t(start), std::size_t(last - start + 1)});
        if (baseline && std::isfinite(*baseline)) line.baseline = baseline;
    }
    std::optional<std::vector<FaceClass>> marks;
    if (line.units.empty() && oneUnitPerCharacter) marks = mathMarks(line.text);
    line.sideways = isSideways(context, start, last, bounds, line.text.size());

    bool mathFace = std::any_of(line.units.begin(), line.units.end(),
                                [](const UnitGeometry& unit) { return unit.face == FaceClass::math; });
    if (mathFace || fonts.math > 0 || marks || holdsPrivateUseCharacters(characters, start, last)) {
        line.mathRuns = lineMathRuns(context.page, start, last, context.pageIndex, line.units, marks, line.fontSize);
    }
    // The page layer reports no baseline offsets, so script runs wait for the glyph pass.
    return line;
}

void linesForTextLine(const TextLineContext& context, TextRange range, std::vector<Line>& output) {
    static const std::vector<TextRange> noHiddenText;
    const auto& hidden = context.join ? context.join->hiddenRanges : noHiddenText;
    for (const TextRange& piece : visibleRanges(std::int64_t(range.location), std::int64_t(range.length), hidden)) {
        auto line = makeTextLine(context, piece);
        if (!line) continue;
        auto offset = captionSplitIndex(*line);
        if (!offset) offset = sectionNumberSplitIndex(*line);
        if (offset) {
            auto split = std::size_t(line->startCharacterIndex + *offset);
            if (split > piece.location && split < piece.end()) {
                auto head = makeTextLine(context, {piece.location, split - piece.location});
                auto tail = makeTextLine(context, {split, piece.end() - split});
                if (head && tail) {
                    output.push_back(std::move(*head));
                    output.push_back(std::move(*tail));
                    continue;
                }
            }
        }
        output.push_back(cutBeforeCaption(*line));
    }
}

}  // namespace quillar::DocumentStructureEstimator
