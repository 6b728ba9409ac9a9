#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

constexpr std::size_t runningHeadCharacters = 160;
constexpr double sameHeight = 3;
constexpr double fullLineSlack = 12;
constexpr double indentSlack = 2;

const char16_t* const sentenceEndCharacters = u"。．.!！?？…:：;；」』";

bool endsSentence(std::u16string_view character) {
    const std::u16string_view set(sentenceEndCharacters);
    for (const TextRange& range : graphemeRanges(set))
        if (set.substr(range.location, range.length) == character) return true;
    return false;
}

std::u16string_view lastCharacter(std::u16string_view text) {
    const auto ranges = graphemeRanges(text);
    return ranges.empty() ? std::u16string_view() : text.substr(ranges.back().location, ranges.back().length);
}

void appendScalar(std::u16string& text, char32_t scalar) {
    if (scalar > 0xFFFF) {
        text += char16_t(0xD800 + ((scalar - 0x10000) >> 10));
        text += char16_t(0xDC00 + ((scalar - 0x10000) & 0x3FF));
    } else {
        text += char16_t(scalar);
    }
}

}  // namespace

std::optional<RunningHeadKey> runningHeadKey(const ReadingBlock& block,
                                             const std::unordered_map<std::string, const DocumentBlock*>& astBlocks) {
    if (block.kind != ReadingBlockKind::paragraph || !block.text) return std::nullopt;
    const std::u16string text = utf16(*block.text);
    if (graphemeCount(text) > runningHeadCharacters) return std::nullopt;
    std::u16string withoutDigits;
    for (const char32_t scalar : scalars(text)) {
        if (u_charType(UChar32(scalar)) == U_DECIMAL_DIGIT_NUMBER) continue;
        appendScalar(withoutDigits, scalar);
    }
    const std::u16string upper = utf16(uppercased(utf8(withoutDigits)));
    std::u16string key;
    std::u16string piece;
    bool hasLetter = false;
    const auto flush = [&] {
        if (piece.empty()) return;
        if (!key.empty()) key += u' ';
        key += piece;
        piece.clear();
    };
    for (const char32_t scalar : scalars(upper)) {
        if (isWhitespaceOrNewlineScalar(scalar)) {
            flush();
            continue;
        }
        if (u_isalpha(UChar32(scalar))) hasLetter = true;
        appendScalar(piece, scalar);
    }
    flush();
    if (!hasLetter) return std::nullopt;
    const auto source = astBlocks.find(block.sourceBlockID);
    if (source == astBlocks.end() || source->second->quads.empty()) return std::nullopt;
    return RunningHeadKey{utf8(key), source->second->quads.front().rect().maxY()};
}

bool isRunningHead(std::size_t index, const std::vector<std::optional<RunningHeadKey>>& keys,
                   const RunningHeadTable& table) {
    if (index >= keys.size() || !keys[index]) return false;
    const auto entries = table.find(keys[index]->key);
    if (entries == table.end() || entries->second.size() <= 2) return false;
    std::set<std::int64_t> pages;
    for (const auto& [page, top] : entries->second)
        if (std::abs(top - keys[index]->top) <= sameHeight) pages.insert(page);
    return pages.size() > 2;
}

bool continues(const DocumentBlock& first, const DocumentBlock& second) {
    const std::u16string firstText = trimmingWhitespaceAndNewlines(utf16(first.text.value_or("")));
    const std::u16string secondText = trimmingWhitespaceAndNewlines(utf16(second.text.value_or("")));
    if (firstText.empty() || secondText.empty() || first.quads.empty() || second.quads.empty()) return false;
    if (endsSentence(lastCharacter(firstText))) return false;
    if (CaptionLabelPatterns::theoremRegex().hasMatch(secondText)) return false;
    double widest = first.quads.front().rect().maxX();
    for (const auto* block : {&first, &second})
        for (const AnnotationPosition& quad : block->quads) widest = std::max(widest, quad.rect().maxX());
    if (first.quads.back().rect().maxX() < widest - fullLineSlack) return false;
    double leftmost = second.quads.front().rect().minX();
    for (const AnnotationPosition& quad : second.quads) leftmost = std::min(leftmost, quad.rect().minX());
    return second.quads.front().rect().minX() <= leftmost + indentSlack;
}

void markContinuations(std::vector<ReadingBlock>& blocks, const DocumentAST& ast) {
    if (blocks.size() < 2) return;
    std::unordered_map<std::string, const DocumentBlock*> astBlocks;
    for (const DocumentBlock& block : ast.blocks) astBlocks.emplace(block.id, &block);
    std::vector<std::optional<RunningHeadKey>> keys;
    RunningHeadTable table;
    for (const ReadingBlock& block : blocks) {
        keys.push_back(runningHeadKey(block, astBlocks));
        if (keys.back()) table[keys.back()->key].emplace_back(block.sourcePage, keys.back()->top);
    }
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i) {
        ReadingBlock& a = blocks[i];
        const ReadingBlock& b = blocks[i + 1];
        if (a.kind != ReadingBlockKind::paragraph || b.kind != ReadingBlockKind::paragraph) continue;
        if (a.isVerbatim || b.isVerbatim || isRunningHead(i, keys, table) || isRunningHead(i + 1, keys, table))
            continue;
        const auto first = astBlocks.find(a.sourceBlockID);
        const auto second = astBlocks.find(b.sourceBlockID);
        if (first == astBlocks.end() || second == astBlocks.end()) continue;
        a.continuesIntoNext = continues(*first->second, *second->second);
    }
}

}  // namespace quillar::ReadingModeLayoutEngine
