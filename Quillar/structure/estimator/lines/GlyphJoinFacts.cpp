#include "Quillar/structure/estimator/lines/GlyphJoinFacts.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/lines/ScriptRuns.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/records/TexMathCodes.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::array<std::string_view, 32> mathFragments{
    "cmmi",  "cmsy",  "cmex",  "cmbsy", "cmmib", "msam",   "msbm",   "math", "symbol", "esint", "rsfs",
    "eufm",  "eufb",  "eusm",  "eusb",  "wasy",  "stmary", "txsy",   "txex", "txmi",   "rtxmi", "rtxbmi",
    "txbsy", "pxsy",  "pxex",  "pxmi",  "rpxmi", "mtmi",   "mtsy",   "mtex", "mtmib",  "mtbsy"};
constexpr std::array<std::string_view, 20> styleFragments{
    "ital", "oblique", "slant", "bold", "cmbx", "medi", "demi", "black", "heavy", "cmti",
    "cmsl", "sfti",    "sfbx",  "sfbi", "sfsl", "rtxb", "rtxi", "rpxb",  "rpxi",  "-it"};
constexpr std::array<std::string_view, 6> romanFragments{"cmr", "rtxr", "txr", "rpxr", "pxr", "lmroman"};

template <std::size_t N>
bool containsAny(const std::string& name, const std::array<std::string_view, N>& fragments) {
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](std::string_view fragment) { return name.find(fragment) != std::string::npos; });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The weight after "_wght" as 16.16 fixed point reaches 600. Read saturating: a name may carry any number of digits.
bool hasHeavyWeightAxis(const std::string& lowered) {
    auto at = lowered.find("_wght");
    if (at == std::string::npos) return false;
    constexpr std::uint64_t threshold = 0x2580000;
    std::uint64_t value = 0;
    for (std::size_t i = at + 5; i < lowered.size(); ++i) {
        int digit = hexValue(lowered[i]);
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
        if (value >= threshold) return true;
    }
    return false;
}

std::optional<std::u16string> texSymbol(std::optional<TexMathCodes::Family> family, int code) {
    if (!family) return std::nullopt;
    auto text = TexMathCodes::unicode(*family, code);
    if (!text || text->empty() || containsModifierOrMark(*text)) return std::nullopt;
    return text;
}

std::optional<TexMathCodes::Mark> texComposition(std::optional<TexMathCodes::Family> family, int code) {
    if (family != TexMathCodes::Family::symbols) return std::nullopt;
    return TexMathCodes::markFromRawValue(code);
}

DroppedGlyph droppedGlyph(const PageGlyph& glyph, const PageGlyphInventory& inventory) {
    auto font = std::size_t(glyph.font);
    PageGlyphInventory::FontExtent extent =
        font < inventory.fontExtents.size() ? inventory.fontExtents[font] : PageGlyphInventory::FontExtent{};
    std::optional<TexMathCodes::Family> family;
    if (font < inventory.fonts.size()) family = TexMathCodes::family(inventory.fonts[font]);
    DroppedGlyph dropped;
    dropped.middle = {glyph.origin.x + glyph.baseline.dx * 0.5 * glyph.advance,
                      glyph.origin.y + glyph.baseline.dy * 0.5 * glyph.advance};
    dropped.advance = glyph.advance;
    dropped.size = glyph.size;
    dropped.above = extent.above;
    dropped.below = extent.below;
    dropped.symbol = texSymbol(family, glyph.code);
    dropped.composes = texComposition(family, glyph.code);
    return dropped;
}

TextRange rangeOf(const Line& line) {
    return {std::size_t(std::max<std::int64_t>(line.startCharacterIndex, 0)), line.text.size()};
}

void addDroppedGlyphs(std::vector<Line>& lines, const PageGlyphJoin& join) {
    if (join.dropped.empty()) return;
    // The join assigns dropped glyphs to lines given in the order of their ranges.
    std::vector<std::size_t> byRange(lines.size());
    std::iota(byRange.begin(), byRange.end(), std::size_t(0));
    stableSort(byRange, [&](std::size_t a, std::size_t b) {
        return lines[a].startCharacterIndex < lines[b].startCharacterIndex;
    });
    std::vector<PageGlyphJoin::Line> joinLines;
    joinLines.reserve(lines.size());
    for (std::size_t index : byRange) joinLines.push_back({lines[index].quad.rect(), rangeOf(lines[index])});
    auto owners = join.lineIndicesOfDroppedGlyphs(joinLines);
    for (std::size_t k = 0; k < owners.size() && k < join.dropped.size(); ++k) {
        if (!owners[k] || *owners[k] >= byRange.size()) continue;
        auto glyphIndex = std::size_t(join.dropped[k]);
        if (glyphIndex >= join.inventory.glyphs.size()) continue;
        lines[byRange[*owners[k]]].droppedGlyphs.push_back(droppedGlyph(join.inventory.glyphs[glyphIndex], join.inventory));
    }
}

void addGlyphScriptRuns(Line& line, const PageGlyphJoin& join) {
    std::vector<double> sizes(line.text.size(), 0), offsets(line.text.size(), 0);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        auto c = std::size_t(line.startCharacterIndex) + i;
        if (line.startCharacterIndex < 0 || c >= join.glyphOfCharacter.size()) continue;
        std::int32_t g = join.glyphOfCharacter[c];
        if (g < 0 || std::size_t(g) >= join.inventory.glyphs.size()) continue;
        const PageGlyph& glyph = join.inventory.glyphs[std::size_t(g)];
        if (glyph.baseline.dx <= 0.999) continue;
        sizes[i] = glyph.size;
        offsets[i] = glyph.origin.y - *line.baseline;
    }
    line.scriptRuns = buildScriptRuns(line.text, sizes, offsets, line.fontSize);
}

}  // namespace

std::optional<PageGlyphJoin> pageGlyphJoin(const platform::PDFPage& page, const platform::PDFContentPage* contentPage,
                                           const platform::PDFPageText& text, PageGlyphScanner& scanner) {
    if (!contentPage || page.rotation() % 360 != 0) return std::nullopt;
    PageGlyphInventory inventory = scanner.scanPage(*contentPage);
    if (inventory.glyphs.empty()) return std::nullopt;
    if (inventory.truncated) return PageGlyphJoin(std::move(inventory), u"", {});
    if (!PageGlyphJoin::hasJoinableGlyph(inventory)) return std::nullopt;
    return PageGlyphJoin(std::move(inventory), text.characters, PageGlyphJoin::characterRects(text));
}

FaceClass faceClass(std::string_view fontName) {
    std::string name = lowercased(fontName);
    if (containsAny(name, mathFragments)) return FaceClass::math;
    if (containsAny(name, styleFragments)) return FaceClass::italic;
    if (containsAny(name, romanFragments)) return FaceClass::mathRoman;
    if (hasHeavyWeightAxis(name)) return FaceClass::italic;
    return FaceClass::text;
}

std::vector<FaceClass> faceClasses(const std::vector<std::string>& names, const std::vector<std::int64_t>& counts) {
    std::vector<FaceClass> classes;
    classes.reserve(names.size());
    for (const auto& name : names) classes.push_back(faceClass(name));
    if (counts.empty() || counts.size() != names.size()) return classes;
    std::optional<std::size_t> body;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (classes[i] == FaceClass::math) continue;
        if (!body || counts[i] > counts[*body]) body = i;
    }
    if (!body) return classes;
    if (classes[*body] == FaceClass::mathRoman) {
        for (auto& face : classes) {
            if (face == FaceClass::mathRoman) face = FaceClass::text;
        }
    }
    const std::string& bodyName = names[*body];
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == bodyName) classes[i] = FaceClass::text;
    }
    return classes;
}

std::vector<FaceClass> pageFaceClasses(const PageGlyphJoin& join) {
    if (!join.isReliable) return {};
    const auto& inventory = join.inventory;
    std::vector<std::int64_t> counts(inventory.fonts.size(), 0);
    for (std::int32_t g : join.glyphOfCharacter) {
        if (g < 0 || std::size_t(g) >= inventory.glyphs.size()) continue;
        auto font = std::size_t(inventory.glyphs[std::size_t(g)].font);
        if (font < counts.size()) ++counts[font];
    }
    return faceClasses(inventory.fonts, counts);
}

void applyGlyphJoin(std::vector<Line>& lines, const PageGlyphJoin& join) {
    if (!join.isReliable || lines.empty()) return;
    addDroppedGlyphs(lines, join);
    for (Line& line : lines) {
        line.baseline = join.dominantBaseline(rangeOf(line));
        widenMathRuns(line);
    }
    for (Line& line : lines) {
        if (!line.scriptRuns && line.baseline) addGlyphScriptRuns(line, join);
    }
}

void widenMathRuns(Line& line) {
    if (line.droppedGlyphs.empty()) return;
    for (InlineMathRun& run : line.mathRuns) {
        if (!run.boxFromGlyphs) continue;
        Rect box = run.quad.rect();
        double minX = box.minX(), maxX = box.maxX(), minY = box.minY(), maxY = box.maxY();
        for (const DroppedGlyph& glyph : line.droppedGlyphs) {
            double x = glyph.middle.x, half = glyph.advance / 2;
            bool level = glyph.middle.y >= minY && glyph.middle.y <= maxY;
            bool reaches = x + half >= minX - half && x - half <= maxX + half;
            if (!level || !reaches) continue;
            minX = std::min(minX, x - half);
            maxX = std::max(maxX, x + half);
        }
        run.quad = AnnotationPosition{{roundedToHundredths(minX), roundedToHundredths(maxY)},
                                      {roundedToHundredths(maxX), roundedToHundredths(minY)},
                                      line.pageIndex + 1};
    }
}

}  // namespace quillar::DocumentStructureEstimator
