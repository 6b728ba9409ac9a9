#include "Quillar/structure/legacy/ShippedStructure11/lines/LineBuilding.h"

#include <cmath>
#include <map>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/lines/LineFacts.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool isPrivateUseOrReplacement(char16_t unit) { return unit == 0xFFFD || (unit >= 0xE000 && unit <= 0xF8FF); }

// A unit that is a surrogate half or neither white space nor a line end.
bool isInkUnit(char16_t unit) { return isSurrogate(unit) || !isWhitespaceOrNewlineScalar(unit); }

// White space without line ends; a surrogate half is not white.
bool isBlankUnit(char16_t unit) { return !isSurrogate(unit) && isWhitespaceScalar(unit); }

bool isGapOrMathSymbol(char16_t unit) {
    const std::u16string_view character(&unit, 1);
    return isMathGapCharacter(character) || isMathSymbolCharacter(character);
}

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }
double roundedToHalfPoints(double size) { return std::round(size * 2) / 2; }

// What a line counts of its fonts.
struct FontTally {
    std::int64_t counted = 0;
    std::map<double, std::int64_t> sizes;  // ascending, so the smaller of equally frequent sizes comes first
    FontNameCounts names;
    std::int64_t bold = 0;
    std::int64_t math = 0;
    std::optional<std::size_t> firstInk, lastInk;
};

FontTally tallyFonts(const platform::PDFPageAttributedText& page, platform::PDFTextRange range) {
    FontTally tally;
    const auto& characters = page.text.characters;
    for (std::size_t u = range.location; u < range.end() && u < characters.size(); ++u) {
        if (!isInkUnit(characters[u])) continue;
        if (!tally.firstInk) tally.firstInk = u;
        tally.lastInk = u;
        const platform::PDFPageFont* font = page.fontAt(u);
        if (!font) continue;
        ++tally.counted;
        ++tally.sizes[roundedToHalfPoints(font->pointSize)];
        countFontName(tally.names, font->name);
        if (quillar::DocumentStructureEstimator::isBoldFont(*font)) ++tally.bold;
        if (isMathFontName(font->name)) ++tally.math;
    }
    return tally;
}

double dominantSize(const std::map<double, std::int64_t>& sizes) {
    double best = 0;
    std::int64_t bestCount = 0;
    for (const auto& [size, count] : sizes)
        if (count > bestCount) best = size, bestCount = count;
    return best;
}

bool needsMathRuns(const platform::PDFPageAttributedText& page, const FontTally& tally) {
    if (tally.math > 0) return true;
    for (std::size_t u = *tally.firstInk; u <= *tally.lastInk; ++u)
        if (isPrivateUseOrReplacement(page.text.characters[u])) return true;
    return false;
}

std::optional<InlineMathRun> placedRun(const PageView& page, std::size_t first, std::int64_t offset,
                                       std::int64_t length, double fontSize) {
    Rect bounds = page.text.text.selectionBounds(first + std::size_t(offset), first + std::size_t(offset + length - 1));
    if (bounds.isNull() || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;
    const double minX = roundedToHundredths(bounds.minX()), maxX = roundedToHundredths(bounds.maxX());
    const double minY = roundedToHundredths(bounds.minY()), maxY = roundedToHundredths(bounds.maxY());
    double top = maxY, bottom = minY;
    if (maxY - minY > 3 * fontSize) {
        const double centre = (minY + maxY) / 2;
        top = centre + 1.5 * fontSize;
        bottom = centre - 1.5 * fontSize;
    }
    InlineMathRun run;
    run.textOffset = offset;
    run.utf16Length = length;
    run.quad = AnnotationPosition{{minX, top}, {maxX, bottom}, page.pageIndex + 1};
    return run;
}

std::vector<InlineMathRun> lineMathRuns(const PageView& page, const FontTally& tally, double fontSize) {
    if (!needsMathRuns(page.text, tally)) return {};
    const std::size_t first = *tally.firstInk, last = *tally.lastInk;
    const std::u16string_view span = std::u16string_view(page.text.text.characters).substr(first, last - first + 1);
    std::vector<bool> math(span.size(), false), small(span.size(), false);
    for (std::size_t i = 0; i < span.size(); ++i) {
        if (const platform::PDFPageFont* font = page.text.fontAt(first + i)) {
            math[i] = isMathFontName(font->name);
            small[i] = font->pointSize <= 0.75 * fontSize;
        }
    }
    std::vector<InlineMathRun> runs;
    for (const auto& [offset, length] : inlineMathRuns(span, math, small))
        if (auto run = placedRun(page, first, offset, length, fontSize)) runs.push_back(*run);
    return runs;
}

}  // namespace

bool isMathFontName(std::string_view fontName) {
    static constexpr std::string_view fragments[] = {"cmmi",   "cmsy", "cmex", "msam", "msbm", "math", "symbol",
                                                     "esint",  "rsfs", "eufm", "wasy", "mtmi", "mtsy", "mtex"};
    const std::string name = lowercased(fontName);
    for (auto fragment : fragments)
        if (name.find(fragment) != std::string::npos) return true;
    return false;
}

std::vector<std::pair<std::int64_t, std::int64_t>> inlineMathRuns(std::u16string_view span,
                                                                  const std::vector<bool>& mathFlags,
                                                                  const std::vector<bool>& smallFlags) {
    const std::size_t n = span.size();
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    if (n == 0 || mathFlags.size() != n || smallFlags.size() != n) return runs;
    auto isMath = [&](std::size_t i) { return mathFlags[i] || isPrivateUseOrReplacement(span[i]); };

    std::size_t scanFrom = 0;
    std::size_t position = 0;
    while (position < n) {
        if (!isMath(position)) {
            ++position;
            continue;
        }
        std::size_t start = position, end = position;
        while (end + 1 < n) {
            const std::size_t w = end + 1;
            if (isMath(w)) {
                end = w;
                continue;
            }
            std::size_t k = w, gaps = 0;
            bool acceptable = true;
            while (k < n && gaps < 3 && !isMath(k)) {
                if (isSurrogate(span[k]) || !isGapOrMathSymbol(span[k])) {
                    acceptable = false;
                    break;
                }
                ++gaps;
                ++k;
            }
            if (!acceptable || gaps == 0 || k >= n || !isMath(k)) break;
            end = k;
        }
        while (end + 1 < n && smallFlags[end + 1] && !isBlankUnit(span[end + 1])) ++end;
        // Leading small units never reach back into the run before, so runs stay disjoint.
        while (start > scanFrom && smallFlags[start - 1] && !isBlankUnit(span[start - 1])) --start;

        std::int64_t mathUnits = 0, replacements = 0, symbols = 0;
        for (std::size_t i = start; i <= end; ++i) {
            if (isMath(i)) ++mathUnits;
            if (isPrivateUseOrReplacement(span[i])) ++replacements;
            if (!isSurrogate(span[i]) && isMathSymbolCharacter(std::u16string_view(&span[i], 1))) ++symbols;
        }
        if (mathUnits > 1 || replacements > 0 || (mathUnits > 0 && symbols > 0))
            runs.emplace_back(std::int64_t(start), std::int64_t(end - start + 1));
        position = scanFrom = end + 1;
    }
    return runs;
}

std::optional<Line> buildLine(const PageView& page, platform::PDFTextRange lineRange) {
    const std::u16string_view pageText = page.text.text.characters;
    if (lineRange.location > pageText.size()) return std::nullopt;
    const std::u16string text =
        trimmingWhitespaceAndNewlines(pageText.substr(lineRange.location, lineRange.length));
    if (text.empty()) return std::nullopt;

    const FontTally tally = tallyFonts(page.text, lineRange);
    if (tally.counted == 0) return std::nullopt;
    const double fontSize = dominantSize(tally.sizes);
    if (!(fontSize > 0)) return std::nullopt;

    const Rect bounds = page.text.text.selectionBounds(*tally.firstInk, *tally.lastInk);
    if (bounds.isNull() || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;

    Line line;
    line.pageIndex = page.pageIndex;
    line.pageHeight = page.pageHeight;
    line.text = utf8(text);
    line.quad = AnnotationPosition{{roundedToHundredths(bounds.minX()), roundedToHundredths(bounds.maxY())},
                                   {roundedToHundredths(bounds.maxX()), roundedToHundredths(bounds.minY())},
                                   page.pageIndex + 1};
    line.fontSize = fontSize;
    line.fontName = mostFrequentFontName(tally.names).value_or(std::string());
    line.isBold = tally.bold * 2 > tally.counted;
    line.startCharacterIndex = std::int64_t(*tally.firstInk);
    line.mathFontRatio = double(tally.math) / double(tally.counted);
    for (const auto& [size, count] : tally.sizes)
        if (quillar::DocumentStructureEstimator::isSignificantSize(count, tally.counted))
            line.significantSizes.insert(size);
    line.mathRuns = lineMathRuns(page, tally, fontSize);
    return line;
}

Line trimCaptionLead(Line line) {
    const std::u16string text = utf16(line.text);
    if (CaptionLabels::latinCaptionPattern().hasMatch(text)) return line;
    auto match = CaptionLabels::leadingWordsCaptionPattern().firstMatch(text);
    if (!match || !match->group(1) || match->group(1)->location == 0) return line;
    const std::size_t cut = match->group(1)->location;
    line.text = utf8(std::u16string_view(text).substr(cut));
    line.startCharacterIndex += std::int64_t(cut);
    std::vector<InlineMathRun> kept;
    for (auto run : line.mathRuns) {
        if (run.textOffset < std::int64_t(cut)) continue;
        run.textOffset -= std::int64_t(cut);
        kept.push_back(run);
    }
    line.mathRuns = std::move(kept);
    return line;
}

void collectPageLine(const PageView& page, platform::PDFTextRange lineRange, std::vector<Line>& lines) {
    if (auto line = buildLine(page, lineRange)) lines.push_back(trimCaptionLead(std::move(*line)));
}

std::vector<Line> collectPageLines(const PageView& page) {
    std::vector<Line> lines;
    for (const auto& range : page.text.text.lines()) collectPageLine(page, range, lines);
    return lines;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
