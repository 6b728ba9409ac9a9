#include "Quillar/structure/estimator/lines/LineFacts.h"

#include <array>
#include <cmath>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/MathSymbols.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::array<std::string_view, 32> mathFontFragments{
    "cmmi",  "cmsy",  "cmex",   "cmbsy",  "cmmib", "msam", "msbm", "math", "symbol", "esint", "rsfs",
    "eufm",  "eufb",  "eusm",   "eusb",   "wasy",  "stmary", "txsy", "txex", "txmi", "rtxmi", "rtxbmi",
    "txbsy", "pxsy",  "pxex",   "pxmi",   "rpxmi", "mtmi", "mtsy", "mtex", "mtmib", "mtbsy"};

bool isASCIILetter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

bool isGreekBlock(char16_t unit) { return (unit >= 0x0370 && unit <= 0x03FF) || (unit >= 0x1F00 && unit <= 0x1FFF); }

bool isGreekLetter(char16_t unit) {
    return (unit >= 0x0391 && unit <= 0x03A9) || (unit >= 0x03B1 && unit <= 0x03C9) || (unit >= 0x03D0 && unit <= 0x03F5);
}

bool holdsGreekText(std::u16string_view text) {
    int run = 0;
    for (char16_t unit : text) {
        run = isGreekBlock(unit) ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

bool isPlaceholderUnit(char16_t unit) { return unit == 0xFFFC || unit == 0xFFFD || (unit >= 0xE000 && unit <= 0xF8FF); }

bool isFinite(const PageGlyph& glyph) {
    return std::isfinite(glyph.origin.x) && std::isfinite(glyph.origin.y) && std::isfinite(glyph.advance) &&
           std::isfinite(glyph.size) && std::isfinite(glyph.baseline.dx);
}

}  // namespace

bool isBoldFont(const platform::PDFPageFont& font) {
    return font.boldTrait || lowercased(font.name).find("bold") != std::string::npos;
}

bool isMathFont(std::string_view fontName) {
    std::string name = lowercased(fontName);
    for (auto fragment : mathFontFragments) {
        if (name.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::optional<FontFacts> fontFacts(const platform::PDFPageFont& font) {
    if (!std::isfinite(font.pointSize) || font.pointSize <= 0) return std::nullopt;
    return FontFacts{roundedToHalfPoint(font.pointSize), font.name, isBoldFont(font), isMathFont(font.name)};
}

ReorderedMarks reorderCombiningMarks(std::u16string_view text) {
    ReorderedMarks result{std::u16string(text), {}};
    std::size_t i = 0;
    while (i + 1 < result.text.size()) {
        char16_t unit = result.text[i], next = result.text[i + 1];
        bool arrowOverLetter = unit == 0x20D7 && isASCIILetter(next);
        bool slashOverRelation = unit == 0x0338 && negatableRelations().contains(next);
        if (arrowOverLetter || slashOverRelation) {
            std::swap(result.text[i], result.text[i + 1]);
            result.swaps.emplace_back(std::int64_t(i), std::int64_t(i + 1));
            i += 2;
        } else {
            i += 1;
        }
    }
    return result;
}

std::vector<UnitGeometry> unitGeometry(const PageGlyphJoin* join, const std::vector<FaceClass>& facesByFont,
                                       std::int64_t first, std::int64_t last) {
    if (!join || !join->isReliable || last < first || first < 0) return {};
    const auto& inventory = join->inventory;
    std::vector<UnitGeometry> units;
    units.reserve(std::size_t(last - first + 1));
    for (std::int64_t c = first; c <= last; ++c) {
        std::int32_t g = c < std::int64_t(join->glyphOfCharacter.size()) ? join->glyphOfCharacter[std::size_t(c)] : -1;
        if (g < 0 || std::size_t(g) >= inventory.glyphs.size()) {
            units.emplace_back();
            continue;
        }
        const PageGlyph& glyph = inventory.glyphs[std::size_t(g)];
        bool usable = glyph.baseline.dx > 0.999 && glyph.size > 0 && isFinite(glyph) &&
                      !glyph.traits.intersects(PageGlyph::Traits::invisible | PageGlyph::Traits::clippedOut);
        if (!usable) {
            units.emplace_back();
            continue;
        }
        auto font = std::size_t(glyph.font);
        PageGlyphInventory::FontExtent extent =
            font < inventory.fontExtents.size() ? inventory.fontExtents[font] : PageGlyphInventory::FontExtent{};
        UnitGeometry unit;
        unit.x0 = glyph.origin.x;
        unit.x1 = glyph.origin.x + std::max(glyph.advance, 0.0);
        unit.y = glyph.origin.y;
        unit.size = glyph.size;
        unit.face = font < facesByFont.size() ? facesByFont[font] : FaceClass::unknown;
        unit.mono = font < inventory.fixedPitchFonts.size() && inventory.fixedPitchFonts[font];
        unit.hangs = 2 * extent.above < extent.below;
        units.push_back(unit);
    }
    return units;
}

std::optional<std::vector<FaceClass>> mathMarks(std::u16string_view text) {
    bool greekText = holdsGreekText(text);
    std::vector<FaceClass> marks(text.size(), FaceClass::unknown);
    bool marked = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit == 0xD835 && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            marks[i] = marks[i + 1] = FaceClass::math;
            marked = true;
            ++i;
        } else if ((!greekText && isGreekLetter(unit)) || mathOperatorUnits().contains(unit)) {
            marks[i] = FaceClass::math;
            marked = true;
        }
    }
    if (!marked) return std::nullopt;
    return marks;
}

bool holdsPrivateUseCharacters(std::u16string_view pageText, std::int64_t first, std::int64_t last) {
    for (std::int64_t i = std::max<std::int64_t>(first, 0); i <= last && i < std::int64_t(pageText.size()); ++i) {
        if (isPlaceholderUnit(pageText[std::size_t(i)])) return true;
    }
    return false;
}

bool isSignificantSize(std::int64_t count, std::int64_t total) { return count * 4 >= total; }

bool lineStartXOrder(std::size_t a, std::size_t b, const std::vector<Line>& lines) {
    double ka = firstInkLeftEdge(lines[a]), kb = firstInkLeftEdge(lines[b]);
    if (ka == kb) return a < b;
    return ka < kb;
}

}  // namespace quillar::DocumentStructureEstimator
