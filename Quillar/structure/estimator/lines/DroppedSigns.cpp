#include "Quillar/structure/estimator/lines/DroppedSigns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/records/MathSymbols.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr char16_t rightArrow = u'\u2192';
constexpr char16_t longSolidusOverlay = u'\u0338';
constexpr char16_t arrowFromBar = u'\u21A6';

double centre(const UnitGeometry& unit) { return (unit.x0 + unit.x1) / 2; }

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The position before which a sign whose left edge is `left` goes: the first sized unit centred right of it.
std::int64_t insertionPosition(const Line& line, double left) {
    for (std::size_t k = 0; k < line.units.size(); ++k)
        if (line.units[k].size > 0 && centre(line.units[k]) > left) return std::int64_t(k);
    return std::int64_t(line.text.size());
}

struct Edit {
    std::int64_t position = 0;
    std::int64_t replaces = 0;  // 0 inserts, 1 replaces the unit at the position
    double x = 0;
    std::u16string text;
};

bool editBefore(const Edit& a, const Edit& b) {
    return std::tie(a.position, a.replaces, a.x) < std::tie(b.position, b.replaces, b.x);
}

struct Winner {
    bool isSign = false;
    std::size_t index = 0;
    double distance = 0;
};

std::u16string composed(std::u16string current, TexMathCodes::Mark mark) {
    if (mark == TexMathCodes::Mark::mapstoBar) return std::u16string(1, arrowFromBar);
    current.push_back(longSolidusOverlay);
    return nfc(current);
}

}  // namespace

std::map<std::int64_t, std::u16string> composeDroppedMarks(const Line& line, std::vector<DroppedSign>& signs) {
    std::vector<const DroppedGlyph*> marks;
    for (const auto& glyph : line.droppedGlyphs)
        if (!glyph.isSetAccent && glyph.composes) marks.push_back(&glyph);
    stableSort(marks, [](const DroppedGlyph* a, const DroppedGlyph* b) { return a->middle.x < b->middle.x; });

    std::map<std::int64_t, std::u16string> replacements;
    auto currentText = [&](std::size_t k) {
        auto found = replacements.find(std::int64_t(k));
        return found != replacements.end() ? found->second : std::u16string(1, line.text[k]);
    };
    for (const auto* mark : marks) {
        const double g = mark->middle.x, a = mark->advance;
        const double z = mark->size > 0 ? mark->size : a;
        const double right = g + a / 2, reach = 0.3 * z;
        const bool slash = *mark->composes == TexMathCodes::Mark::negationSlash;
        std::optional<Winner> best;
        auto consider = [&](bool isSign, std::size_t index, double distance) {
            if (!best || distance < best->distance) best = Winner{isSign, index, distance};
        };
        for (std::size_t k = 0; k < line.units.size() && k < line.text.size(); ++k) {
            const auto& unit = line.units[k];
            if (!(unit.size > 0) || isSurrogate(line.text[k])) continue;
            const double u = centre(unit);
            if (slash) {
                if (std::abs(u - g) <= z / 2) consider(false, k, std::abs(u - g));
            } else if (currentText(k) == std::u16string(1, rightArrow) && g < u && unit.x0 - right <= reach) {
                consider(false, k, std::abs(unit.x0 - right));
            }
        }
        for (std::size_t s = 0; s < signs.size(); ++s) {
            const auto& sign = signs[s];
            if (slash) {
                if (std::abs(sign.x - g) <= z / 2) consider(true, s, std::abs(sign.x - g));
            } else if (sign.text == std::u16string(1, rightArrow) && g < sign.x && sign.left - right <= reach) {
                consider(true, s, std::abs(sign.left - right));
            }
        }
        if (!best) continue;
        if (best->isSign) {
            signs[best->index].text = composed(signs[best->index].text, *mark->composes);
        } else {
            replacements[std::int64_t(best->index)] = composed(currentText(best->index), *mark->composes);
        }
    }
    return replacements;
}

Line insertDroppedSigns(const Line& line) {
    if (!line.unitsLineUp()) return line;
    std::vector<DroppedSign> signs;
    for (const auto& glyph : line.droppedGlyphs) {
        if (glyph.isSetAccent || !glyph.symbol) continue;
        const double left = glyph.middle.x - glyph.advance / 2;
        signs.push_back({insertionPosition(line, left), glyph.middle.x, left, *glyph.symbol});
    }
    auto replacements = composeDroppedMarks(line, signs);

    std::vector<Edit> edits;
    for (const auto& sign : signs) edits.push_back({sign.offset, 0, sign.x, sign.text});
    for (const auto& [position, text] : replacements)
        edits.push_back({position, 1, centre(line.units[std::size_t(position)]), text});
    if (edits.empty()) return line;
    stableSort(edits, editBefore);

    Line rebuilt = line;
    rebuilt.text.clear();
    rebuilt.units.clear();
    std::vector<std::int64_t> insertedPositions;
    std::vector<TextReplacement> moves;
    std::int64_t cursor = 0;
    for (const auto& edit : edits) {
        for (std::int64_t k = cursor; k < edit.position; ++k) {
            rebuilt.text.push_back(line.text[std::size_t(k)]);
            rebuilt.units.push_back(line.units[std::size_t(k)]);
        }
        const std::int64_t base = std::int64_t(rebuilt.text.size());
        const std::int64_t n = std::int64_t(edit.text.size());
        const std::int64_t kept = std::min(edit.replaces, n);
        rebuilt.text += edit.text;
        for (std::int64_t j = 0; j < n; ++j) {
            if (j < kept) {
                rebuilt.units.push_back(line.units[std::size_t(edit.position)]);
            } else {
                rebuilt.units.push_back(UnitGeometry{});
                insertedPositions.push_back(base + j);
            }
        }
        cursor = std::max(cursor, edit.position + edit.replaces);
        moves.push_back({edit.position, edit.replaces, edit.text});
    }
    for (std::size_t k = std::size_t(cursor); k < line.text.size(); ++k) {
        rebuilt.text.push_back(line.text[k]);
        rebuilt.units.push_back(line.units[k]);
    }

    rebuilt.insertedSpaces.clear();
    for (auto position : line.insertedSpaces) rebuilt.insertedSpaces.push_back(offsetAfterReplacements(position, moves));
    rebuilt.insertedSpaces.insert(rebuilt.insertedSpaces.end(), insertedPositions.begin(), insertedPositions.end());
    stableSort(rebuilt.insertedSpaces, std::less<>{});
    auto moveRun = [&](auto& run) {
        const std::int64_t grown = run.utf16Length + lengthChangeOfReplacements(run.textOffset, run.utf16Length, moves);
        run.textOffset = offsetAfterReplacements(run.textOffset, moves);
        run.utf16Length = grown;
    };
    for (auto& run : rebuilt.mathRuns) moveRun(run);
    if (rebuilt.scriptRuns)
        for (auto& run : *rebuilt.scriptRuns) moveRun(run);
    return rebuilt;
}

}  // namespace quillar::DocumentStructureEstimator
