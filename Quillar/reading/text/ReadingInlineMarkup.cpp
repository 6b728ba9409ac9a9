#include "Quillar/reading/text/ReadingInlineMarkup.h"

#include <algorithm>

#include "Quillar/foundation/records/Hasher.h"

namespace quillar {

std::int64_t ReadingInlineMarkup::characterOffset(std::int64_t offset, const std::vector<TextRange>& clusters) {
    if (offset <= 0) return 0;
    const auto position = std::size_t(offset);
    // Clusters are in order and contiguous, so those wholly before the position form a prefix.
    const auto firstNotBefore = std::partition_point(
        clusters.begin(), clusters.end(), [&](const TextRange& cluster) { return cluster.end() <= position; });
    return std::int64_t(firstNotBefore - clusters.begin());
}

std::int64_t ReadingInlineMarkup::characterOffset(std::int64_t offset, std::u16string_view text) {
    if (offset <= 0) return 0;
    return characterOffset(offset, graphemeRanges(text));
}

ReadingAttributedText ReadingInlineMarkup::attributedCaption(std::u16string_view text,
                                                             const std::vector<ReadingInlineMarkup>& markups) {
    ReadingAttributedText result{std::u16string(text)};
    const auto clusters = graphemeRanges(text);
    const auto n = std::int64_t(clusters.size());
    for (const auto& markup : markups) {
        const std::int64_t lo = std::max<std::int64_t>(0, std::min(n, characterOffset(markup.start, clusters)));
        const std::int64_t hi = std::min(n, characterOffset(markup.end, clusters));
        if (lo >= hi) continue;
        const std::size_t from = clusters[std::size_t(lo)].location;
        const TextRange range{from, clusters[std::size_t(hi - 1)].end() - from};
        const ReadingAttributedText::RGBA color{double(markup.color.r) / 255, double(markup.color.g) / 255,
                                                double(markup.color.b) / 255, 1};
        if (markup.isUnderline) {
            result.setUnderline(range, ReadingAttributedText::Underline{ReadingAttributedText::Underline::Style::single,
                                                                        color});
        } else {
            result.setBackground(range, ReadingAttributedText::RGBA{color.r, color.g, color.b, 0.35});
        }
    }
    return result;
}

std::size_t hashValue(const ReadingInlineMarkup& markup) {
    Hasher hasher;
    hasher.combine(markup.annotationID);
    hasher.combine(std::uint64_t(markup.start));
    hasher.combine(std::uint64_t(markup.end));
    hasher.combine(std::uint64_t(markup.color.r));
    hasher.combine(std::uint64_t(markup.color.g));
    hasher.combine(std::uint64_t(markup.color.b));
    hasher.combine(std::uint64_t(markup.isUnderline));
    hasher.combine(std::uint64_t(markup.isTransient));
    return hasher.finalize();
}

}  // namespace quillar
