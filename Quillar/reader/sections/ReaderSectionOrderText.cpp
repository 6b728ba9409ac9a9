#include "Quillar/reader/sections/ReaderSectionOrderText.h"

#include <algorithm>

namespace quillar {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view piece) {
    while (!piece.empty() && isBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isBlank(piece.back())) piece.remove_suffix(1);
    return piece;
}

bool holds(const std::vector<ReaderSection>& order, ReaderSection section) {
    return std::ranges::find(order, section) != order.end();
}

}  // namespace

std::optional<std::vector<ReaderSection>> ReaderSectionOrderText::parse(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::vector<ReaderSection> sections;
    const std::string_view all(*text);
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find(',', start), all.size());
        const std::string_view piece = all.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const auto section = enumFromRawValue<ReaderSection>(trimmed(piece));
        if (section && !holds(sections, *section)) sections.push_back(*section);
    }
    if (sections.empty()) return std::nullopt;
    return normalized(sections);
}

std::vector<ReaderSection> ReaderSectionOrderText::normalized(const std::vector<ReaderSection>& order) {
    std::vector<ReaderSection> result;
    for (ReaderSection section : order)
        if (!holds(result, section)) result.push_back(section);
    const std::vector<ReaderSection> canonical = defaultReaderSectionOrder();
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        if (holds(result, canonical[i])) continue;
        auto place = result.begin();
        for (std::size_t k = i; k-- > 0;) {
            if (auto found = std::ranges::find(result, canonical[k]); found != result.end()) {
                place = found + 1;
                break;
            }
        }
        result.insert(place, canonical[i]);
    }
    return result;
}

std::string ReaderSectionOrderText::encoded(const std::vector<ReaderSection>& order) {
    std::string text;
    for (ReaderSection section : order) {
        if (!text.empty()) text += ',';
        text += rawValue(section);
    }
    return text;
}

}  // namespace quillar
