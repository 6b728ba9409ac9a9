// Making anchors: the block an annotation belongs to, the part of its text the annotation covers, and the quote.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Quillar/annotations/StructuralAnchor.h"
#include "Quillar/annotations/TextAnnotation.h"
#include "Quillar/annotations/anchors/AnchorBlockLookup.h"
#include "Quillar/app/PositionOrdering.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

namespace quillar {

namespace {

// How far above and below a block a sticky note, free text or image may sit and still belong to it.
constexpr double pointBand = 12;
// The share of the lower of two heights that a rectangle must cover of a line to count as marking it.
constexpr double lineOverlapShare = 0.45;
constexpr std::int64_t quoteContext = 32;

std::int64_t saturatingEnd(std::int64_t location, std::int64_t length) {
    if (length > 0 && location > std::numeric_limits<std::int64_t>::max() - length)
        return std::numeric_limits<std::int64_t>::max();
    if (length < 0 && location < std::numeric_limits<std::int64_t>::min() - length)
        return std::numeric_limits<std::int64_t>::min();
    return location + length;
}

bool overlapsEnough(const PagedRect& quad, const PagedRect& mark) {
    if (quad.page != mark.page) return false;
    const Rect shared = quad.rect.intersection(mark.rect);
    if (shared.isNull() || !(shared.width() > 0)) return false;
    const double lower = std::min(quad.rect.height(), mark.rect.height());
    return !(lower > 0) || shared.height() >= lineOverlapShare * lower;
}

const DocumentBlock* pointAnchorBlock(const TextAnnotation& annotation, const std::vector<DocumentBlock>& blocks,
                                      const BlockPageIndex& index) {
    Point centre{0, 0};
    std::int64_t page = 1;
    if (!annotation.positions.empty()) {
        const Rect first = annotation.positions.front().rect();
        centre = {first.midX(), first.midY()};
        page = annotation.positions.front().page;
    }
    for (const DocumentBlock* block : blocksOnPages({page}, blocks, index)) {
        Rect united = Rect::null();
        for (const auto& quad : block->quads)
            if (quad.page == page) united = united.united(quad.rect());
        if (united.isNull() || (!(united.width() > 0) && !(united.height() > 0))) continue;
        // A note beside a paragraph (in the margin, left of the column) belongs to it: only the vertical band counts.
        const bool inBand = united.minY() - pointBand <= centre.y && centre.y <= united.maxY() + pointBand;
        if (united.contains(centre) || inBand) return block;
    }
    return nullptr;
}

const DocumentBlock* textAnchorBlock(const TextAnnotation& annotation, const std::vector<DocumentBlock>& blocks,
                                     const BlockPageIndex& index) {
    const std::vector<PagedRect> marks = pagedRects(annotation);
    std::set<std::int64_t> pageSet;
    for (const auto& mark : marks) pageSet.insert(mark.page);
    const DocumentBlock* best = nullptr;
    double bestArea = 0;
    for (const DocumentBlock* block : blocksOnPages({pageSet.begin(), pageSet.end()}, blocks, index)) {
        double area = 0;
        for (const auto& quadPosition : block->quads) {
            const PagedRect quad = PagedRect::of(quadPosition);
            for (const auto& mark : marks) {
                if (mark.page != quad.page) continue;
                const Rect shared = quad.rect.intersection(mark.rect);
                if (!shared.isNull()) area += shared.width() * shared.height();
            }
        }
        if (area > bestArea) {
            best = block;
            bestArea = area;
        }
    }
    return best;
}

}  // namespace

StructuralAnchor::TextQuote StructuralAnchor::TextQuote::make(std::u16string_view text, const TextRange& range) {
    const auto length = static_cast<std::int64_t>(text.size());
    const std::int64_t start = std::max<std::int64_t>(range.location, 0);
    const std::int64_t end = std::min(saturatingEnd(range.location, range.length), length);
    if (!(start < end)) return {};
    const std::int64_t before = range.location < quoteContext ? 0 : start - quoteContext;
    const std::int64_t after = std::min(end + quoteContext, length);
    auto slice = [&](std::int64_t from, std::int64_t to) {
        // utf8 turns a half of a surrogate pair cut off at either edge into U+FFFD, so the quote stays valid text.
        return utf8(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    };
    return {slice(start, end), slice(before, start), slice(end, after)};
}

const DocumentBlock* StructuralAnchor::anchorBlock(const TextAnnotation& annotation,
                                                   const std::vector<DocumentBlock>& blocks,
                                                   const BlockPageIndex& index) {
    return isPointLike(annotation.kind) ? pointAnchorBlock(annotation, blocks, index)
                                        : textAnchorBlock(annotation, blocks, index);
}

std::optional<StructuralAnchor::TextRange> StructuralAnchor::textRange(const TextAnnotation& annotation,
                                                                       const DocumentBlock& block) {
    if (!block.text || block.text->empty() || block.quads.empty()) return std::nullopt;
    const auto textLength = static_cast<std::int64_t>(utf16(*block.text).size());
    const std::vector<PagedRect> marks = pagedRects(annotation);

    std::optional<std::int64_t> start, end;
    if (block.quads.size() == block.lineMap.size()) {
        // Quad i is line i: the covered part of each line, in proportion to how much of its width is covered.
        for (std::size_t i = 0; i < block.quads.size(); ++i) {
            const PagedRect quad = PagedRect::of(block.quads[i]);
            const double width = quad.rect.width();
            if (!(width > 0)) continue;
            const DocumentBlockLine& line = block.lineMap[i];
            const auto units = static_cast<double>(line.utf16Length);
            for (const auto& mark : marks) {
                if (!overlapsEnough(quad, mark)) continue;
                const Rect shared = quad.rect.intersection(mark.rect);
                const double from = std::max(0.0, (shared.minX() - quad.rect.minX()) / width);
                const double to = std::min((shared.maxX() - quad.rect.minX()) / width, 1.0);
                const std::int64_t lineStart = line.blockTextOffset + clampedInteger(std::floor(from * units));
                const std::int64_t lineEnd = line.blockTextOffset + clampedInteger(std::ceil(to * units));
                start = start ? std::min(*start, lineStart) : lineStart;
                end = end ? std::max(*end, lineEnd) : lineEnd;
            }
        }
        if (!start || !(*start < *end)) return std::nullopt;
    } else {
        // Without a line map to trust, the text is spread evenly over the lines in reading order.
        std::vector<AnnotationPosition> lines = block.quads;
        sortPositionsTopToBottom(lines);
        const auto count = static_cast<double>(lines.size());
        std::optional<std::size_t> first, last;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const PagedRect quad = PagedRect::of(lines[i]);
            if (!std::any_of(marks.begin(), marks.end(), [&](const auto& mark) { return overlapsEnough(quad, mark); }))
                continue;
            if (!first) first = i;
            last = i;
        }
        if (!first) return std::nullopt;
        const auto units = static_cast<double>(textLength);
        start = clampedInteger(std::floor(static_cast<double>(*first) / count * units));
        end = clampedInteger(std::ceil(static_cast<double>(*last + 1) / count * units));
        if (!(*start < *end)) return std::nullopt;
    }
    const std::int64_t cut = std::min(*end, textLength);
    // A line map pointing past the text would give an empty or negative range, which marks nothing.
    if (!(cut > *start)) return std::nullopt;
    return TextRange{*start, cut - *start};
}

std::optional<StructuralAnchor> StructuralAnchor::make(const TextAnnotation& annotation,
                                                       const std::vector<DocumentBlock>& blocks,
                                                       const BlockPageIndex& index, const std::string& contentSha1) {
    const DocumentBlock* block = anchorBlock(annotation, blocks, index);
    if (!block) return std::nullopt;
    StructuralAnchor anchor{block->id, block->fingerprint, block->sectionPath, std::nullopt, std::nullopt, 1,
                            contentSha1};
    if (!isPointLike(annotation.kind) && block->text) {
        anchor.range = textRange(annotation, *block);
        if (anchor.range) anchor.quote = TextQuote::make(utf16(*block->text), *anchor.range);
    }
    return anchor;
}

std::optional<StructuralAnchor> StructuralAnchor::forBlockRange(const DocumentBlock& block, const TextRange& range,
                                                                const std::string& contentSha1) {
    if (!block.text) return std::nullopt;
    const std::u16string text = utf16(*block.text);
    if (range.location < 0 || range.length < 0 ||
        saturatingEnd(range.location, range.length) > static_cast<std::int64_t>(text.size()))
        return std::nullopt;
    return StructuralAnchor{block.id, block.fingerprint, block.sectionPath, range, TextQuote::make(text, range), 1,
                            contentSha1};
}

}  // namespace quillar
