#include "Quillar/structure/estimator/lines/OverprintRepair.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::int64_t lookBack = 24;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool isSpaceLike(char16_t unit) { return unit == 0x0020 || unit == 0x00A0; }

double width(const UnitGeometry& unit) { return unit.x1 - unit.x0; }

bool redraws(const UnitGeometry& earlier, const UnitGeometry& later) {
    if (!(earlier.size > 0) || earlier.face != later.face || earlier.hangs != later.hangs) return false;
    double s = std::max(earlier.size, later.size);
    double w = std::min(width(earlier), width(later));
    return w > 0 && std::abs(later.size - earlier.size) <= 0.05 * s &&
           std::abs(later.x0 - earlier.x0) <= std::min(0.5 * w, 0.1 * s) && std::abs(later.y - earlier.y) <= 0.1 * s;
}

}  // namespace

std::optional<char32_t> mathBoldScalar(char16_t unit, bool italic) {
    if (unit >= u'0' && unit <= u'9') return 0x1D7CE + char32_t(unit - u'0');
    if (unit >= u'A' && unit <= u'Z') return (italic ? 0x1D468 : 0x1D400) + char32_t(unit - u'A');
    if (unit >= u'a' && unit <= u'z') return (italic ? 0x1D482 : 0x1D41A) + char32_t(unit - u'a');
    if ((unit >= 0x0391 && unit <= 0x03A1) || (unit >= 0x03A3 && unit <= 0x03A9)) {
        return (italic ? 0x1D71C : 0x1D6A8) + char32_t(unit - 0x0391);
    }
    if (unit >= 0x03B1 && unit <= 0x03C9) return (italic ? 0x1D736 : 0x1D6C2) + char32_t(unit - 0x03B1);
    static const std::map<char16_t, std::pair<char32_t, char32_t>> symbols{
        {0x03D1, {0x1D6DD, 0x1D751}}, {0x03D5, {0x1D6DF, 0x1D753}}, {0x03D6, {0x1D6E1, 0x1D755}},
        {0x03F0, {0x1D6DE, 0x1D752}}, {0x03F1, {0x1D6E0, 0x1D754}}, {0x03F4, {0x1D6B9, 0x1D72D}},
        {0x03F5, {0x1D6DC, 0x1D750}}, {0x2126, {0x1D6C0, 0x1D734}}, {0x2202, {0x1D6DB, 0x1D74F}},
        {0x2207, {0x1D6C1, 0x1D735}}};
    if (auto found = symbols.find(unit); found != symbols.end()) {
        return italic ? found->second.second : found->second.first;
    }
    return std::nullopt;
}

RepairedText collapseOverprintedGlyphs(std::u16string_view text, const std::vector<UnitGeometry>& units) {
    auto n = std::int64_t(text.size());
    RepairedText unchanged{std::u16string(text), units, {}};
    if (n < 2 || std::int64_t(units.size()) != n) return unchanged;

    std::vector<std::int64_t> repeatOf(std::size_t(n), -1);
    std::vector<bool> kept(std::size_t(n), false), removed(std::size_t(n), false);
    std::vector<std::int64_t> lastRepeat(std::size_t(n), -1);
    bool found = false;
    for (std::int64_t k = 1; k < n; ++k) {
        char16_t unit = text[std::size_t(k)];
        if (!(units[std::size_t(k)].size > 0) || isSpaceLike(unit) || isSurrogate(unit)) continue;
        for (std::int64_t j = k - 1; j >= 0 && j >= k - lookBack; --j) {
            if (text[std::size_t(j)] != unit || repeatOf[std::size_t(j)] != -1) continue;
            if (!redraws(units[std::size_t(j)], units[std::size_t(k)])) continue;
            repeatOf[std::size_t(k)] = j;
            kept[std::size_t(j)] = true;
            found = true;
            break;
        }
    }
    if (!found) return unchanged;

    std::u16string result(text);
    std::vector<UnitGeometry> geometry = units;
    for (std::int64_t k = 1; k < n; ++k) {
        std::int64_t j = repeatOf[std::size_t(k)];
        if (j < 0) continue;
        lastRepeat[std::size_t(j)] = std::max(lastRepeat[std::size_t(j)], k);
        geometry[std::size_t(j)].x1 = std::max(geometry[std::size_t(j)].x1, units[std::size_t(k)].x1);
        removed[std::size_t(k)] = true;
        for (std::int64_t b = k - 1; b > j && isSpaceLike(text[std::size_t(b)]); --b) removed[std::size_t(b)] = true;
    }
    for (std::int64_t k = 0; k < n; ++k) {
        if (!removed[std::size_t(k)]) continue;
        result[std::size_t(k)] = 0x034F;
        geometry[std::size_t(k)] = {};
    }
    for (std::int64_t l = 0; l + 1 < n; ++l) {
        if (!kept[std::size_t(l)] || !removed[std::size_t(l + 1)] || (l > 0 && kept[std::size_t(l - 1)])) continue;
        FaceClass face = geometry[std::size_t(l)].face;
        if (face == FaceClass::unknown || face == FaceClass::text) continue;
        bool italic = face == FaceClass::italic || face == FaceClass::math;
        auto scalar = mathBoldScalar(text[std::size_t(l)], italic);
        if (!scalar) continue;
        char32_t offset = *scalar - 0x10000;
        result[std::size_t(l)] = char16_t(0xD800 + (offset >> 10));
        result[std::size_t(l + 1)] = char16_t(0xDC00 + (offset & 0x3FF));
        geometry[std::size_t(l + 1)] = geometry[std::size_t(l)];
    }
    std::vector<MergedRange> ranges;
    for (std::int64_t j = 0; j < n; ++j) {
        if (!kept[std::size_t(j)]) continue;
        MergedRange range{j, lastRepeat[std::size_t(j)] + 1};
        if (!ranges.empty() && range.from < ranges.back().to) {
            ranges.back().to = std::max(ranges.back().to, range.to);
        } else {
            ranges.push_back(range);
        }
    }
    return {std::move(result), std::move(geometry), std::move(ranges)};
}

}  // namespace quillar::DocumentStructureEstimator
