#include "Quillar/ink/document/PageInkExchange.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "Quillar/ink/storage/StrokeKeys.h"

namespace quillar {

using platform::ink::Drawing;

namespace {

// Present in one only, or present in both and unequal.
template <class Map>
bool entryDiffers(const Map& a, const Map& b, const std::string& key) {
    auto i = a.find(key);
    auto j = b.find(key);
    if ((i == a.end()) != (j == b.end())) return true;
    return i != a.end() && !(i->second == j->second);
}

template <class Map>
void addKeys(std::set<std::string>& keys, const Map& map) {
    for (const auto& entry : map) keys.insert(entry.first);
}

}  // namespace

std::map<std::int64_t, Drawing> decodedPageDrawings(const InkSidecar& sidecar) {
    std::map<std::int64_t, Drawing> drawings;
    for (const auto& [key, page] : sidecar.pages) {
        if (sidecar.tombstones.contains(key)) continue;
        auto number = InkSidecar::pageNumber(key);
        if (!number) continue;
        try {
            drawings.insert_or_assign(*number, Drawing::decode(page.drawingData));
        } catch (const std::exception&) {
        }
    }
    return drawings;
}

bool pageDiffers(const std::string& key, const InkSidecar& a, const InkSidecar& b) {
    {
        auto i = a.pages.find(key);
        auto j = b.pages.find(key);
        if ((i == a.pages.end()) != (j == b.pages.end())) return true;
        if (i != a.pages.end()) {
            if (i->second.updatedAt != j->second.updatedAt) return true;
            if (i->second.drawingData != j->second.drawingData) return true;
        }
    }
    return entryDiffers(a.tombstones, b.tombstones, key) || entryDiffers(a.strokeIDs, b.strokeIDs, key) ||
           entryDiffers(a.blockIdentities, b.blockIdentities, key) ||
           entryDiffers(a.readingSpaces, b.readingSpaces, key) ||
           entryDiffers(a.readingAnchorWidths, b.readingAnchorWidths, key) ||
           entryDiffers(a.readingBases, b.readingBases, key);
}

std::vector<std::int64_t> changedPages(const InkSidecar& a, const InkSidecar& b) {
    std::set<std::string> keys;
    for (const InkSidecar* s : {&a, &b}) {
        addKeys(keys, s->pages);
        addKeys(keys, s->tombstones);
        addKeys(keys, s->strokeIDs);
        addKeys(keys, s->blockIdentities);
        addKeys(keys, s->readingSpaces);
        addKeys(keys, s->readingAnchorWidths);
        addKeys(keys, s->readingBases);
    }
    std::set<std::int64_t> pages;
    for (const auto& key : keys)
        if (auto number = InkSidecar::pageNumber(key); number && pageDiffers(key, a, b)) pages.insert(*number);
    return {pages.begin(), pages.end()};
}

std::vector<TextAnnotationRGBColor> dominantColors(const Drawing& drawing, std::size_t limit) {
    std::map<std::tuple<int, int, int>, std::size_t> counts;
    for (const auto& stroke : drawing.strokes()) {
        const auto c = strokeColorComponents(stroke.ink().color);
        ++counts[{c.red, c.green, c.blue}];
    }
    std::vector<std::pair<std::tuple<int, int, int>, std::size_t>> ranked(counts.begin(), counts.end());
    // The map is in ascending colour order already, so a stable sort by count keeps that order for ties.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.second > y.second; });
    std::vector<TextAnnotationRGBColor> colors;
    for (const auto& [rgb, count] : ranked) {
        if (colors.size() >= limit) break;
        colors.push_back({std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb)});
    }
    return colors;
}

}  // namespace quillar
