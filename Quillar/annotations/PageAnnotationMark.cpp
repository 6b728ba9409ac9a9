#include "Quillar/annotations/PageAnnotationMark.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace quillar {

namespace {

constexpr std::size_t shownColors = 3;

auto components(const TextAnnotationRGBColor& c) { return std::tuple(c.r, c.g, c.b); }

struct ColorOrder {
    bool operator()(const TextAnnotationRGBColor& a, const TextAnnotationRGBColor& b) const {
        return components(a) < components(b);
    }
};

}  // namespace

std::vector<PageAnnotationMark> annotationCountsByPage(const std::vector<TextAnnotation>& annotations) {
    struct Page {
        std::int64_t count = 0;
        std::map<TextAnnotationRGBColor, std::int64_t, ColorOrder> colors;
    };
    std::map<std::int64_t, Page> pages;
    for (const TextAnnotation& annotation : annotations) {
        std::set<std::int64_t> indexes;
        for (const AnnotationPosition& position : annotation.positions)
            indexes.insert(position.page > 1 ? position.page - 1 : 0);
        for (std::int64_t index : indexes) {
            Page& page = pages[index];
            ++page.count;
            ++page.colors[annotation.color];
        }
    }
    std::vector<PageAnnotationMark> marks;
    marks.reserve(pages.size());
    for (const auto& [index, page] : pages) {
        // The map already holds the colours by r, g, b; a stable sort by count keeps that order among equals.
        std::vector<std::pair<TextAnnotationRGBColor, std::int64_t>> colors(page.colors.begin(), page.colors.end());
        std::stable_sort(colors.begin(), colors.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        PageAnnotationMark mark{index, page.count, {}};
        for (std::size_t i = 0; i < colors.size() && i < shownColors; ++i) mark.colors.push_back(colors[i].first);
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<PageAnnotationMark> mergePageMarks(const std::vector<PageAnnotationMark>& first,
                                               const std::vector<PageAnnotationMark>& second) {
    std::map<std::int64_t, PageAnnotationMark> byPage;
    for (const PageAnnotationMark& mark : first) byPage.insert_or_assign(mark.pageIndex, mark);
    for (const PageAnnotationMark& mark : second) {
        auto found = byPage.find(mark.pageIndex);
        if (found == byPage.end()) {
            byPage.emplace(mark.pageIndex, mark);
            continue;
        }
        PageAnnotationMark& merged = found->second;
        merged.count += mark.count;
        for (const TextAnnotationRGBColor& color : mark.colors) {
            if (merged.colors.size() >= shownColors) break;
            if (std::find(merged.colors.begin(), merged.colors.end(), color) == merged.colors.end())
                merged.colors.push_back(color);
        }
    }
    std::vector<PageAnnotationMark> marks;
    marks.reserve(byPage.size());
    for (auto& [index, mark] : byPage) marks.push_back(std::move(mark));
    return marks;
}

std::vector<PageAnnotationMark> normalizedPageMarks(std::vector<PageAnnotationMark> marks) {
    std::erase_if(marks, [](const PageAnnotationMark& mark) { return mark.count <= 0; });
    std::stable_sort(marks.begin(), marks.end(),
                     [](const PageAnnotationMark& a, const PageAnnotationMark& b) { return a.pageIndex < b.pageIndex; });
    for (PageAnnotationMark& mark : marks)
        if (mark.colors.size() > shownColors) mark.colors.resize(shownColors);
    return marks;
}

}  // namespace quillar
