#include "Quillar/structure/estimator/blocks/BlockRecords.h"

#include <algorithm>
#include <set>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/blocks/BlockLineJoin.h"
#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"
#include "Quillar/structure/estimator/lines/DroppedSigns.h"
#include "Quillar/structure/estimator/rows/InlineMathSpans.h"
#include "Quillar/structure/estimator/rows/LineCrops.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::size_t bodyStartLength = 120;

std::vector<AnnotationPosition> quadsOf(const std::vector<Line>& lines) {
    std::vector<AnnotationPosition> quads;
    for (const auto& line : lines) quads.push_back(line.quad);
    return quads;
}

std::optional<std::int64_t> droppedGlyphTotal(const std::vector<Line>& lines) {
    std::int64_t total = 0;
    for (const auto& line : lines) total += std::int64_t(line.droppedGlyphs.size());
    return total > 0 ? std::optional(total) : std::nullopt;
}

// A new block with the next id and reading order.
DocumentBlock nextBlock(DocumentBlockKind kind, BlockAssemblyState& state) {
    DocumentBlock block;
    block.id = nextBlockId(state.blockCounter);
    block.kind = kind;
    block.readingOrder = state.readingOrder++;
    return block;
}

// The fields paragraphs, headings, captions and references share.
DocumentBlock textBlock(const std::vector<Line>& group, DocumentBlockKind kind, const std::u16string& text,
                        BlockAssemblyState& state) {
    DocumentBlock block = nextBlock(kind, state);
    block.text = utf8(text);
    block.quads = quadsOf(group);
    block.lineMap = lineMap(group, state.vocabulary, true);
    auto [spans, crops] = inlineMathAndCrops(group, state.vocabulary);
    block.inlineMath = std::move(spans);
    block.lineCrops = std::move(crops);
    block.scripts = blockScripts(group, state.vocabulary);
    block.droppedGlyphs = droppedGlyphTotal(group);
    return block;
}

Rect clampedRect(const Line& line) {
    Rect rect = line.quad.rect();
    const double limit = 3 * line.fontSize;
    if (!(limit < rect.height())) return rect;
    return Rect(rect.minX(), rect.midY() - limit / 2, rect.width(), limit);
}

}  // namespace

void BlockAssemblyState::settleFrontEntries() {
    if (frontEntries.size() <= 1) bodyEntries.insert(bodyEntries.end(), frontEntries.begin(), frontEntries.end());
    frontEntries.clear();
}

void flushParagraph(std::vector<Line>& group, BlockAssemblyState& state) {
    if (group.empty()) return;
    const JoinedLines joined = joinBlockLines(group, state.vocabulary, true);
    if (!state.bodyStarted && graphemeCount(joined.text) >= bodyStartLength) {
        state.bodyStarted = true;
        state.settleFrontEntries();
    }
    DocumentBlock block = textBlock(group, DocumentBlockKind::paragraph, joined.text, state);
    block.sectionId = state.paragraphSectionId;
    if (group.front().furniture == Furniture::marginNote) block.marginNote = true;
    state.blocks.push_back(std::move(block));
    group.clear();
}

void flushHeading(std::vector<Line>& group, BlockAssemblyState& state) {
    if (group.empty()) return;
    const JoinedLines joined = joinBlockLines(group, state.vocabulary, true);
    double size = 0;
    for (const auto& line : group) size = std::max(size, line.fontSize);
    DocumentBlock block = textBlock(group, DocumentBlockKind::heading, joined.text, state);
    const std::string outlineId = "heuristic-" + block.id;
    block.sectionId = outlineId;

    std::optional<std::int64_t> level;
    if (state.topLevelHeading) {
        level = 0;
    } else if (auto depth = sectionNumberDepth(isBareSectionNumber(group.front().text) ? std::u16string_view(joined.text)
                                                                                       : group.front().text)) {
        // A number set apart from its words ("2.1", then "Methods") counts with them.
        level = std::min<std::int64_t>(*depth - 1, 3);
    }
    DocumentOutlineNode node;
    node.id = outlineId;
    node.title = utf8(joined.text);
    node.destination = DocumentDestination{group.front().pageIndex + 1, Point{group.front().left(), group.front().top()}};
    node.blockIds = {block.id};
    (state.bodyStarted ? state.bodyEntries : state.frontEntries).emplace_back(size, level, std::move(node));

    state.blocks.push_back(std::move(block));
    state.currentSectionId = outlineId;
    group.clear();
}

void flushBlock(std::vector<Line>& group, DocumentBlockKind kind, BlockAssemblyState& state) {
    if (group.empty()) return;
    const JoinedLines joined = joinBlockLines(group, state.vocabulary, true);
    DocumentBlock block = textBlock(group, kind, joined.text, state);
    block.sectionId = state.currentSectionId;
    state.blocks.push_back(std::move(block));
    group.clear();
}

void flushEquation(std::vector<Line>& group, BlockAssemblyState& state) {
    if (group.empty()) return;
    const std::u16string withoutSigns = equationText(group);
    std::vector<Line> signed_;
    for (const auto& line : group) signed_.push_back(insertDroppedSigns(line));
    const std::u16string text = equationText(signed_);

    DocumentBlock block = nextBlock(DocumentBlockKind::equation, state);
    block.text = utf8(text);
    if (withoutSigns != text) block.textWithoutInsertedSigns = utf8(withoutSigns);
    for (const auto& line : group) {
        AnnotationPosition quad = line.quad;
        if (3 * line.fontSize < line.top() - line.bottom()) quad.bottomRight.y = line.top() - 3 * line.fontSize;
        block.quads.push_back(quad);
    }
    block.sectionId = state.currentSectionId;
    block.lineMap = lineMap(signed_, state.vocabulary, false);
    block.droppedGlyphs = droppedGlyphTotal(group);
    block.droppedGlyphBoxes = glyphBoxes(signed_);
    auto region = clampedFirstPageRegion(signed_);
    if (region && !regionsNearlyEqual(region, unionOfQuadsOnFirstPage(block.quads))) block.legacyRegion = region;
    state.blocks.push_back(std::move(block));
    group.clear();
}

void flushListing(std::vector<Line>& group, BlockAssemblyState& state) {
    if (group.empty()) return;
    const ListingText listing = listingText(group);
    const double body = bodyFontSize(group);
    const double size = body > 0 ? body : group.front().fontSize;
    DocumentBlock block = nextBlock(DocumentBlockKind::paragraph, state);
    block.text = utf8(listing.text);
    block.quads = quadsOf(group);
    block.sectionId = state.currentSectionId;
    block.lineMap = listingLineMap(group, listing);
    std::vector<DocumentLineCrop> crops;
    for (const auto& row : listing.rows) {
        if (row.utf16Length <= 0) continue;
        DocumentLineCrop crop;
        crop.blockTextOffset = row.offset;
        crop.utf16Length = row.utf16Length;
        crop.quad = roundedQuad(row.rect, group.front().pageIndex);
        crop.fontSize = size;
        crop.verbatim = true;
        crops.push_back(std::move(crop));
    }
    if (!crops.empty()) block.lineCrops = std::move(crops);
    block.droppedGlyphs = droppedGlyphTotal(group);
    block.verbatim = true;
    state.blocks.push_back(std::move(block));
    group.clear();
}

void appendHeaderFooterBlock(const Line& line, BlockAssemblyState& state) {
    DocumentBlock block = nextBlock(DocumentBlockKind::headerFooter, state);
    block.text = utf8(line.text);
    block.quads = {line.quad};
    block.lineMap = lineMap({line}, state.vocabulary, true);
    if (!line.droppedGlyphs.empty()) block.droppedGlyphs = std::int64_t(line.droppedGlyphs.size());
    state.blocks.push_back(std::move(block));
}

std::vector<DocumentBlockLine> lineMap(const std::vector<Line>& lines, const HyphenVocabulary& vocabulary, bool join) {
    const JoinedLines joined = joinBlockLines(lines, vocabulary, join);
    std::vector<DocumentBlockLine> map;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        DocumentBlockLine entry;
        entry.pageIndex = line.pageIndex;
        entry.pdfStartIndex = line.startCharacterIndex;
        entry.utf16Length = std::int64_t(joined.lineTexts[i].size());
        entry.blockTextOffset = joined.lineOffsets[i];
        if (line.fontSize > 0) entry.fontSize = line.fontSize;
        if (!line.insertedSpaces.empty()) entry.insertedSpaces = line.insertedSpaces;
        if (i < joined.legacySeparators.size() && joined.legacySeparators[i])
            entry.legacyTail = utf8(*joined.legacySeparators[i]);
        if (join) entry.legacyEdits = legacyEdits(line, entry.utf16Length);
        map.push_back(std::move(entry));
    }
    return map;
}

std::optional<std::vector<DocumentBlockLegacyEdit>> legacyEdits(const Line& line, std::int64_t lengthLimit) {
    if (!line.legacyText) return std::nullopt;
    const std::u16string& text = line.text;
    const std::u16string& legacy = *line.legacyText;
    const std::set<std::int64_t> inserted(line.insertedSpaces.begin(), line.insertedSpaces.end());
    if (text.size() != inserted.size() + legacy.size()) return std::nullopt;

    std::vector<DocumentBlockLegacyEdit> edits;
    std::optional<std::pair<std::int64_t, std::size_t>> open;  // (j0, k0)
    auto closeAt = [&](std::int64_t j1) {
        const std::int64_t n = j1 - open->first;
        if (n >= 1 && j1 <= lengthLimit)
            edits.push_back({open->first, n, utf8(std::u16string_view(legacy).substr(open->second, std::size_t(n)))});
        open.reset();
    };
    std::size_t k = 0;
    for (std::int64_t j = 0; j < std::int64_t(text.size()); ++j) {
        if (inserted.contains(j)) {
            if (open) closeAt(j);
            continue;
        }
        const bool differs = k >= legacy.size() || text[std::size_t(j)] != legacy[k];
        if (differs && !open) open = std::pair{j, k};
        if (!differs && open) closeAt(j);
        ++k;
    }
    if (open) closeAt(std::int64_t(text.size()));
    if (edits.empty()) return std::nullopt;
    return edits;
}

std::optional<std::vector<DocumentScriptRun>> blockScripts(const std::vector<Line>& lines,
                                                           const HyphenVocabulary& vocabulary) {
    const double body = bodyFontSize(lines);
    std::vector<bool> raised(lines.size());
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        raised[i] = isRaisedMarkerLine(i, lines, body);
        any = any || raised[i] || (lines[i].scriptRuns && !lines[i].scriptRuns->empty());
    }
    if (!any) return std::nullopt;
    const JoinedLines joined = joinBlockLines(lines, vocabulary, true);
    std::vector<DocumentScriptRun> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t n = std::int64_t(joined.lineTexts[i].size()), offset = joined.lineOffsets[i];
        if (raised[i] && n >= 1) {
            runs.push_back({offset, n, DocumentScriptRun::Kind::superscript});
            continue;
        }
        if (!lines[i].scriptRuns) continue;
        for (const auto& run : *lines[i].scriptRuns) {
            if (!run.isAttached || run.kind == ScriptRun::Kind::fragment) continue;
            const std::int64_t length = std::min(std::max<std::int64_t>(n - run.textOffset, 0), run.utf16Length);
            if (length < 1) continue;
            runs.push_back({run.textOffset + offset, length,
                            run.kind == ScriptRun::Kind::superscript ? DocumentScriptRun::Kind::superscript
                                                                     : DocumentScriptRun::Kind::subscript});
        }
    }
    if (runs.empty()) return std::nullopt;
    return runs;
}

std::u16string equationText(const std::vector<Line>& lines) {
    std::optional<std::size_t> numbered;
    for (std::size_t i = lines.size(); i-- > 0;)
        if (equationLabelPattern().hasMatch(lines[i].text)) {
            numbered = i;
            break;
        }
    std::vector<Line> others;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (i != numbered) others.push_back(lines[i]);
    sortLeftToRight(others);
    std::u16string text;
    for (std::size_t k = 0; k < others.size(); ++k) {
        if (k > 0) text += u' ';
        text += others[k].text;
    }
    if (numbered) {
        if (!text.empty()) text += u' ';
        text += lines[*numbered].text;
    }
    std::u16string collapsed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        collapsed.push_back(text[i]);
        if (text[i] == u' ' && i + 1 < text.size() && text[i + 1] == u' ') ++i;
    }
    return collapsed;
}

std::optional<std::vector<AnnotationPosition>> glyphBoxes(const std::vector<Line>& lines) {
    std::vector<AnnotationPosition> boxes;
    for (const auto& line : lines) {
        if (line.droppedGlyphs.empty()) continue;
        Rect band = line.quad.rect();
        if (line.baseline && line.fontSize > 0) {
            const double bottom = std::max(band.minY(), *line.baseline - 0.3 * line.fontSize);
            const double top = std::min(band.maxY(), *line.baseline + 0.9 * line.fontSize);
            if (top > bottom) band = Rect(band.minX(), bottom, band.width(), top - bottom);
        }
        for (const auto& glyph : line.droppedGlyphs) {
            double bottom = 0, height = 0;
            if (glyph.middle.y >= band.minY() && glyph.middle.y <= band.maxY()) {
                bottom = band.minY();
                height = band.height();
            } else {
                const bool hanging = glyph.above < glyph.below;
                const double under = hanging ? std::min(glyph.below, 1.0) : std::min(glyph.below, 0.3);
                bottom = glyph.middle.y - glyph.size * under;
                height = glyph.size * (under + (hanging ? 0 : std::min(glyph.above, 0.9)));
            }
            const Rect box(glyph.middle.x - glyph.advance / 2, bottom, glyph.advance, height);
            if (box.width() > 0 && box.height() > 0) boxes.push_back(roundedQuad(box, line.pageIndex));
        }
    }
    if (boxes.empty()) return std::nullopt;
    return boxes;
}

std::optional<AnnotationPosition> clampedFirstPageRegion(const std::vector<Line>& lines) {
    if (lines.empty()) return std::nullopt;
    Rect region = Rect::null();
    for (const auto& line : lines)
        if (line.pageIndex == lines.front().pageIndex) region = region.united(clampedRect(line));
    return AnnotationPosition::fromRect(region, lines.front().pageIndex + 1);
}

std::vector<DocumentBlockLine> listingLineMap(const std::vector<Line>& lines, const ListingText& listing) {
    std::vector<DocumentBlockLine> map;
    for (std::size_t i = 0; i < lines.size(); ++i) map.push_back(listingBlockLine(i, lines[i], listing));
    return map;
}

}  // namespace quillar::DocumentStructureEstimator
