#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockRules.h"

#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/classification/HeadingNumbering.h"
#include "Quillar/structure/legacy/ShippedStructure11/rows/InlineMathSpanMerging.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/LineTextTests.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/PatternTable.h"
#include "Quillar/structure/legacy/ShippedStructure11/records/TextMeasures.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// CJK symbols and punctuation after the ideographic space, and full-width punctuation and symbols up to U+FF65.
bool isCJKPunctuation(char32_t c) {
    if (in(c, 0x3001, 0x303F)) return true;
    return in(c, 0xFF01, 0xFF65) && !in(c, 0xFF10, 0xFF19) && !in(c, 0xFF21, 0xFF3A) && !in(c, 0xFF41, 0xFF5A);
}

bool isCJKSeparatorScalar(char32_t c) {
    return in(c, 0x3040, 0x30FF) || in(c, 0x3400, 0x4DBF) || in(c, 0x4E00, 0x9FFF) || in(c, 0xF900, 0xFAFF) ||
           in(c, 0xFF00, 0xFFEF) || in(c, 0x3000, 0x303F) || in(c, 0x31F0, 0x31FF);
}

char32_t firstScalar(std::u16string_view text) {
    std::size_t i = 0;
    UChar32 c;
    U16_NEXT(text.data(), i, text.size(), c);
    return char32_t(c);
}

char32_t lastScalar(std::u16string_view text) {
    std::size_t i = text.size();
    UChar32 c;
    U16_PREV(text.data(), 0, i, c);
    return char32_t(c);
}

// Cut to three font sizes about the centre when the box is taller.
AnnotationPosition cappedQuad(AnnotationPosition quad, double fontSize) {
    const double top = quad.topLeft.y, bottom = quad.bottomRight.y;
    if (!(std::abs(top - bottom) > 3 * fontSize)) return quad;
    const double centre = (top + bottom) / 2;
    quad.topLeft.y = centre + 1.5 * fontSize;
    quad.bottomRight.y = centre - 1.5 * fontSize;
    return quad;
}

// The UTF-16 offset of each line's text in the joined text.
std::vector<std::int64_t> lineOffsets(const std::vector<Line>& lines) {
    std::vector<std::int64_t> offsets;
    offsets.reserve(lines.size());
    std::int64_t offset = 0;
    std::u16string previous;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::u16string text = utf16(lines[k].text);
        if (k > 0) offset += std::int64_t(previous.size() + lineSeparator(previous, text).size());
        offsets.push_back(offset);
        previous = std::move(text);
    }
    return offsets;
}

std::vector<AnnotationPosition> quadsOf(const std::vector<Line>& lines) {
    std::vector<AnnotationPosition> quads;
    for (const auto& line : lines) quads.push_back(line.quad);
    return quads;
}

std::string appendBlock(BlockBuilder& builder, DocumentBlockKind kind, const std::u16string& text,
                        std::vector<AnnotationPosition> quads, std::optional<std::string> sectionId,
                        const std::vector<Line>& lines,
                        std::optional<std::vector<DocumentInlineMathSpan>> inlineMath = std::nullopt) {
    DocumentBlock block;
    block.id = "block-" + std::to_string(++builder.blockCounter);
    block.kind = kind;
    block.text = utf8(text);
    block.quads = std::move(quads);
    block.sectionId = std::move(sectionId);
    block.readingOrder = builder.readingOrder++;
    block.lineMap = blockLineMap(lines);
    block.inlineMath = std::move(inlineMath);
    builder.blocks.push_back(std::move(block));
    return builder.blocks.back().id;
}

HeadingEntry headingEntry(const std::vector<Line>& lines, const std::string& blockId, const std::u16string& text) {
    HeadingEntry entry;
    for (const auto& line : lines) entry.fontSize = std::max(entry.fontSize, line.fontSize);
    if (auto depth = headingNumberingDepth(utf16(lines.front().text)))
        entry.numberingLevel = std::min<std::int64_t>(*depth - 1, 3);
    entry.node.id = "heuristic-" + blockId;
    entry.node.title = utf8(text);
    entry.node.level = 0;
    entry.node.destination = DocumentDestination{lines.front().pageIndex + 1, lines.front().quad.topLeft};
    entry.node.blockIds = {blockId};
    return entry;
}

}  // namespace

bool lineContinuesBlock(const Line& line, const Line* last) {
    if (!last || last->pageIndex != line.pageIndex) return false;
    if (tocLeaderPattern().hasMatch(utf16(line.text)) || tocLeaderPattern().hasMatch(utf16(last->text))) return false;
    const double d = std::abs(last->fontSize - line.fontSize);
    const bool eitherTail = line.isInlineTail || last->isInlineTail;
    const bool sizesAgree = last->significantSizes.contains(line.fontSize) || d < 0.5 ||
                            line.significantSizes.contains(last->fontSize) || eitherTail;
    if (!sizesAgree) return false;
    const double unit = 0.9 * std::max(last->fontSize, line.fontSize);
    const double gap = last->bottom() - line.top();
    if (eitherTail) return gap <= 2 * unit;
    if (gap < -2.5 * unit) return false;
    return d < 0.5 ? gap <= 2 * unit : gap <= 1.2 * unit;
}

std::u16string_view lineSeparator(std::u16string_view earlier, std::u16string_view later) {
    if (earlier.empty() || later.empty()) return u" ";
    const char32_t p = lastScalar(earlier), n = firstScalar(later);
    if (isCJKPunctuation(p) || isCJKPunctuation(n)) return u"";
    if (isCJKSeparatorScalar(p) && isCJKSeparatorScalar(n)) return u"";
    return u" ";
}

std::u16string joinedLineText(const std::vector<Line>& lines) {
    std::u16string joined, previous;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::u16string text = utf16(lines[k].text);
        if (k > 0) joined += lineSeparator(previous, text);
        joined += text;
        previous = std::move(text);
    }
    return joined;
}

std::vector<DocumentBlockLine> blockLineMap(const std::vector<Line>& lines) {
    const auto offsets = lineOffsets(lines);
    std::vector<DocumentBlockLine> map;
    map.reserve(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        std::optional<double> fontSize;
        if (line.fontSize > 0) fontSize = line.fontSize;
        map.push_back({line.pageIndex, line.startCharacterIndex, std::int64_t(utf16(line.text).size()), offsets[k],
                       fontSize});
    }
    return map;
}

bool lineLooksLikeMath(const Line& line) {
    const std::u16string text = utf16(line.text);
    if (wordCount(text) != 0) return false;
    return line.mathFontRatio >= 0.2 || mathSymbolCount(text) > 0 || containsPrivateUseOrReplacement(text);
}

std::optional<std::vector<DocumentInlineMathSpan>> blockInlineMath(const std::vector<Line>& lines) {
    const double size = bodyFontSize(lines);
    const auto offsets = lineOffsets(lines);
    std::vector<DocumentInlineMathSpan> spans;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const double spanSize = size > 0 ? size : line.fontSize;
        if (line.isInlineTail && lineLooksLikeMath(line)) {
            spans.push_back({offsets[k], std::int64_t(utf16(line.text).size()), cappedQuad(line.quad, line.fontSize),
                             spanSize, false});
            continue;
        }
        for (const auto& run : line.mathRuns)
            spans.push_back({offsets[k] + run.textOffset, run.utf16Length, run.quad, spanSize, false});
    }
    spans = mergeInlineMathSpans(std::move(spans));
    if (spans.empty()) return std::nullopt;
    return spans;
}

std::u16string equationBlockText(std::vector<Line> lines) {
    std::optional<Line> numberLine;
    for (std::size_t k = lines.size(); k-- > 0;) {
        if (!equationNumberPattern().hasMatch(utf16(lines[k].text))) continue;
        numberLine = lines[k];
        lines.erase(lines.begin() + std::ptrdiff_t(k));
        break;
    }
    sortLinesByColumn(lines);
    std::u16string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += u' ';
        text += utf16(lines[k].text);
    }
    if (numberLine) {
        if (!text.empty()) text += u' ';
        text += utf16(numberLine->text);
    }
    std::u16string single;
    for (std::size_t i = 0; i < text.size(); ++i) {
        single += text[i];
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') ++i;
    }
    return single;
}

void flushParagraph(BlockBuilder& builder, std::vector<Line>& pending,
                    const std::optional<std::string>& paragraphSection) {
    if (pending.empty()) return;
    const std::u16string text = joinedLineText(pending);
    if (!builder.bodyStarted && graphemeCount(text) > 119) {
        builder.bodyStarted = true;
        settleProvisionalEntries(builder);
    }
    appendBlock(builder, DocumentBlockKind::paragraph, text, quadsOf(pending), paragraphSection, pending,
                blockInlineMath(pending));
    pending.clear();
}

void flushHeading(BlockBuilder& builder, std::vector<Line>& pending) {
    if (pending.empty()) return;
    const std::u16string text = joinedLineText(pending);
    const std::string id = "block-" + std::to_string(builder.blockCounter + 1);
    HeadingEntry entry = headingEntry(pending, id, text);
    appendBlock(builder, DocumentBlockKind::heading, text, quadsOf(pending), entry.node.id, pending);
    builder.currentSection = entry.node.id;
    (builder.bodyStarted ? builder.outlineEntries : builder.provisionalEntries).push_back(std::move(entry));
    pending.clear();
}

void flushCaption(BlockBuilder& builder, std::vector<Line>& pending) {
    if (pending.empty()) return;
    appendBlock(builder, DocumentBlockKind::caption, joinedLineText(pending), quadsOf(pending),
                builder.currentSection, pending);
    pending.clear();
}

void flushEquation(BlockBuilder& builder, std::vector<Line>& pending) {
    if (pending.empty()) return;
    std::vector<AnnotationPosition> quads;
    for (const auto& line : pending) {
        AnnotationPosition quad = line.quad;
        if (quad.topLeft.y - quad.bottomRight.y > 3 * line.fontSize) quad = cappedQuad(quad, line.fontSize);
        quads.push_back(quad);
    }
    appendBlock(builder, DocumentBlockKind::equation, equationBlockText(pending), std::move(quads),
                builder.currentSection, pending);
    pending.clear();
}

void flushReference(BlockBuilder& builder, std::vector<Line>& pending) {
    if (pending.empty()) return;
    appendBlock(builder, DocumentBlockKind::reference, joinedLineText(pending), quadsOf(pending),
                builder.currentSection, pending, blockInlineMath(pending));
    pending.clear();
}

void appendHeaderFooterBlock(BlockBuilder& builder, const Line& line) {
    appendBlock(builder, DocumentBlockKind::headerFooter, utf16(line.text), {line.quad}, std::nullopt, {line});
}

void settleProvisionalEntries(BlockBuilder& builder) {
    if (builder.provisionalEntries.size() <= 1)
        builder.outlineEntries.insert(builder.outlineEntries.end(), builder.provisionalEntries.begin(),
                                      builder.provisionalEntries.end());
    builder.provisionalEntries.clear();
}

std::map<double, std::int64_t> headingSizeRanks(const std::set<double>& sizes) {
    std::map<double, std::int64_t> levels;
    std::int64_t rank = 0;
    for (auto size = sizes.rbegin(); size != sizes.rend(); ++size) levels.emplace(*size, std::min<std::int64_t>(rank++, 3));
    return levels;
}

std::vector<DocumentOutlineNode> nestOutline(
    const std::vector<std::pair<std::int64_t, DocumentOutlineNode>>& entries) {
    std::vector<DocumentOutlineNode> stack, roots;
    for (const auto& [level, node] : entries) {
        closeOutlineLevels(std::size_t(std::max<std::int64_t>(level, 0)), stack, roots);
        stack.push_back(node);
    }
    closeOutlineLevels(0, stack, roots);
    return roots;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
