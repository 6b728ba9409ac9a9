#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

constexpr double scorePerPage = 10000;
constexpr double pointSlack = 12;
constexpr std::size_t minimumTitleCharacters = 4;

const Regex& leadingNumberingPattern() {
    static const Regex regex(std::u16string_view(uR"re(^\s*(?:(?:\d+|[ivxlc]+|[a-z])(?:\.\d+)*\.?)\s+)re"));
    return regex;
}

const Regex& separatorsPattern() {
    static const Regex regex(std::u16string_view(uR"re([^\p{L}\p{N}]+)re"));
    return regex;
}

std::u16string normalizedTitle(std::u16string_view text) {
    std::u16string result = normalizedBlockText(text);
    result = leadingNumberingPattern().replacingMatches(result, u"");
    result = separatorsPattern().replacingMatches(result, u" ");
    const auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    const auto first = std::find_if_not(result.begin(), result.end(), isBlank);
    const auto last = std::find_if_not(result.rbegin(), result.rend(), isBlank).base();
    return first < last ? std::u16string(first, last) : std::u16string();
}

bool isFloat(const ReadingBlock& block) {
    return block.kind == ReadingBlockKind::figure || block.kind == ReadingBlockKind::table;
}

// The highest top among the block's quads on the page; none without one there.
std::optional<double> topOnPage(const DocumentBlock* block, std::int64_t page) {
    if (!block) return std::nullopt;
    std::optional<double> top;
    for (const auto& quad : block->quads) {
        if (quad.page != page) continue;
        const double y = quad.rect().maxY();
        top = top ? std::max(*top, y) : y;
    }
    return top;
}

bool startsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string normalizedOutlineTitle(std::string_view text) { return utf8(normalizedTitle(utf16(text))); }

std::optional<OutlineAnchor> outlineAnchor(const DocumentOutlineNode& node, const DocumentAST* ast,
                                           const std::vector<ReadingBlock>& blocks) {
    if (!node.destination) return std::nullopt;
    const std::int64_t f = node.destination->page;
    const std::optional<double> y =
        node.destination->point ? std::optional(node.destination->point->y) : std::nullopt;
    std::unordered_map<std::string, const DocumentBlock*> astBlocks;
    if (ast)
        for (const auto& block : ast->blocks) astBlocks.emplace(block.id, &block);
    const auto astBlock = [&](const ReadingBlock& block) -> const DocumentBlock* {
        const auto it = astBlocks.find(block.sourceBlockID);
        return it == astBlocks.end() ? nullptr : it->second;
    };
    const std::u16string title = normalizedTitle(utf16(node.title));
    const std::size_t titleCharacters = graphemeCount(title);

    // By title: a heading on the destination page, else the next; on the page, the one nearest the point.
    if (!title.empty()) {
        const ReadingBlock* best = nullptr;
        double bestScore = 0;
        for (const auto& block : blocks) {
            if (!block.kind.isHeading() || !block.text || (block.sourcePage != f && block.sourcePage != f + 1))
                continue;
            const std::u16string heading = normalizedTitle(utf16(*block.text));
            if (heading.empty()) continue;
            const bool matches = heading == title || (graphemeCount(heading) >= minimumTitleCharacters &&
                                                      titleCharacters >= minimumTitleCharacters &&
                                                      (startsWith(heading, title) || startsWith(title, heading)));
            if (!matches) continue;
            double score = scorePerPage * double(block.sourcePage - f);
            if (y && block.sourcePage == f)
                if (const auto top = topOnPage(astBlock(block), f)) score += std::abs(*top - *y);
            if (!best || score < bestScore) {
                best = &block;
                bestScore = score;
            }
        }
        if (best) return OutlineAnchor{best->id, 0};
    }

    // By position: the first block on the page whose top lies at most a little above the point.
    if (y && !astBlocks.empty()) {
        for (const auto& block : blocks) {
            if (isFloat(block) || block.sourcePage != f) continue;
            const auto top = topOnPage(astBlock(block), f);
            if (top && *top <= *y + pointSlack) return OutlineAnchor{block.id, 0};
        }
    }

    // By text: a line of a block on the page (or the next) that opens with the title.
    if (titleCharacters >= minimumTitleCharacters) {
        const std::size_t window = 2 * titleCharacters + 16;
        for (const auto& block : blocks) {
            if (isFloat(block) || !block.text || (block.sourcePage != f && block.sourcePage != f + 1)) continue;
            const std::u16string text = utf16(*block.text);
            std::vector<std::int64_t> offsets;
            if (const DocumentBlock* source = astBlock(block); source && !source->lineMap.empty())
                for (const auto& line : source->lineMap) offsets.push_back(line.blockTextOffset);
            else
                offsets.push_back(0);
            for (const std::int64_t o : offsets) {
                if (o < 0 || o >= std::int64_t(text.size())) continue;
                std::size_t length = std::min(text.size() - std::size_t(o), window);
                // Never end the window between the halves of a surrogate pair.
                if (std::size_t end = std::size_t(o) + length;
                    end < text.size() && isHighSurrogate(text[end - 1]) && isLowSurrogate(text[end]))
                    ++length;
                const std::u16string start = normalizedTitle(std::u16string_view(text).substr(std::size_t(o), length));
                if (start == title || (startsWith(start, title) && start.size() > title.size() &&
                                       start[title.size()] == u' '))
                    return OutlineAnchor{block.id, o};
            }
        }
    }

    if (const auto id = blockIDForPage(f, blocks)) return OutlineAnchor{*id, 0};
    return std::nullopt;
}

}  // namespace quillar::ReadingModeLayoutEngine
