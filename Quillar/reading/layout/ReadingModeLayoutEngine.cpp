#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

#include <algorithm>
#include <unordered_set>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

// Footnotes go after the last block and figures without caption after the block they follow in reading order.
constexpr double uncaptionedFloatOffset = 0.25;
constexpr double captionFloatOffset = 0.5;

const Regex& headingNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^(\d+(\.\d+)*)[.\s])re"));
    return regex;
}

const Regex& equationNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(\((\d+)\)\s*$)re"));
    return regex;
}

std::int64_t headingLevel(std::u16string_view text) {
    const auto match = headingNumberPattern().firstMatch(text);
    if (!match) return 0;
    std::u16string_view number = text.substr(match->range.location, match->range.length);
    const auto isTrimmed = [](char16_t c) { return c == u'.' || c == u' '; };
    while (!number.empty() && isTrimmed(number.front())) number.remove_prefix(1);
    while (!number.empty() && isTrimmed(number.back())) number.remove_suffix(1);
    return std::int64_t(std::count(number.begin(), number.end(), u'.'));
}

bool isFloatKind(DocumentBlockKind kind) { return kind == DocumentBlockKind::figure || kind == DocumentBlockKind::table; }

struct Pending {
    ReadingBlock block;
    double key = 0;
};

Point centre(const AnnotationPosition& quad) {
    const Rect rect = quad.rect();
    return {rect.midX(), rect.midY()};
}

// The first line whose quad, on the first quad's page, has its centre inside the region, when that line and every
// later one lie inside it on that page.
std::optional<std::size_t> firstLineOfTrailingRunInside(const std::vector<AnnotationPosition>& quads,
                                                        const Rect& region) {
    const std::int64_t page = quads.front().page;
    std::optional<std::size_t> first;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        if (quads[k].page != page) continue;
        if (region.contains(centre(quads[k]))) {
            first = k;
            break;
        }
    }
    if (!first) return std::nullopt;
    for (std::size_t k = *first; k < quads.size(); ++k)
        if (quads[k].page != page || !region.contains(centre(quads[k]))) return std::nullopt;
    return first;
}

}  // namespace

std::optional<ReadingBlock> makeReadingBlock(const DocumentBlock& block, std::int64_t position) {
    ReadingBlock result;
    result.text = block.text;
    switch (block.kind) {
    case DocumentBlockKind::heading:
        result.kind = ReadingBlockKind::heading(headingLevel(utf16(block.text.value_or(""))));
        break;
    case DocumentBlockKind::paragraph:
        result.kind = ReadingBlockKind::paragraph;
        break;
    case DocumentBlockKind::equation: {
        result.kind = ReadingBlockKind::displayEquation;
        if (!block.text) break;
        const std::u16string text = utf16(*block.text);
        if (const auto match = equationNumberPattern().firstMatch(text)) {
            const std::u16string_view whole(text);
            result.equationNumber =
                utf8(trimmingWhitespace(whole.substr(match->range.location, match->range.length)));
            const std::u16string before = trimmingWhitespace(whole.substr(0, match->range.location));
            if (!before.empty()) result.text = utf8(before);
        }
        break;
    }
    case DocumentBlockKind::figure:
    case DocumentBlockKind::table:
        result.kind = block.kind == DocumentBlockKind::figure ? ReadingBlockKind::figure : ReadingBlockKind::table;
        result.captionText = block.text;
        result.captionBlockID = block.id;
        result.captionSourcePage = block.quads.empty() ? 1 : block.quads.front().page;
        break;
    case DocumentBlockKind::reference:
        result.kind = ReadingBlockKind::reference;
        break;
    case DocumentBlockKind::headerFooter:
    case DocumentBlockKind::caption:
    case DocumentBlockKind::unknown:
        return std::nullopt;
    }
    result.id = "rb-" + block.id;
    result.sourcePage = block.quads.empty() ? 1 : block.quads.front().page;
    result.sourceBlockID = block.id;
    result.logicalPosition = position;
    result.inlineMath = block.inlineMath.value_or(std::vector<DocumentInlineMathSpan>{});
    result.lineCrops = block.lineCrops.value_or(std::vector<DocumentLineCrop>{});
    result.scripts = block.scripts.value_or(std::vector<DocumentScriptRun>{});
    result.droppedGlyphs = block.droppedGlyphs.value_or(0);
    result.isVerbatim = block.verbatim.value_or(false);
    return result;
}

std::pair<std::vector<ReadingBlock>, LayoutDiagnostics> layout(const DocumentAST& ast,
                                                               const std::unordered_map<std::string, Rect>& regionRects) {
    LayoutDiagnostics diagnostics;
    const auto byReadingOrder = [](const DocumentBlock& a, const DocumentBlock& b) {
        return a.readingOrder < b.readingOrder;
    };

    // 1. Regions: the caller's win on a shared key.
    std::unordered_map<std::string, Rect> regions = regionRects;
    for (auto& [id, rect] : ast.regionRectsByBlockID()) regions.try_emplace(id, rect);

    // 2–3. Working blocks and their captions in reading order.
    const std::vector<DocumentBlock> working = demoteCaptions(ast.blocks, regions);
    std::vector<DocumentBlock> captions;
    for (const auto& block : working)
        if (block.kind == DocumentBlockKind::caption) captions.push_back(block);
    std::stable_sort(captions.begin(), captions.end(), byReadingOrder);

    // 4. Zones of the captions, then of the floats without caption.
    std::vector<DocumentBlock> figureTableBlocks;
    std::vector<DocumentBlock> uncaptionedFloats;
    for (const auto& block : ast.blocks) {
        if (!isFloatKind(block.kind)) continue;
        figureTableBlocks.push_back(block);
        if (!block.captionBlockId) uncaptionedFloats.push_back(block);
    }
    std::vector<SuppressZone> zones = captionZones(captions, regions);
    const auto floats = floatZones(uncaptionedFloats);
    zones.insert(zones.end(), floats.begin(), floats.end());
    for (const auto& zone : zones) diagnostics.suppressZones.push_back(diagnosticsZone(zone));

    // 5. Filter, relaxed when the strict one keeps nothing.
    std::vector<DocumentBlock> kept = filterBlocks(working, zones, false, diagnostics.droppedBlocks);
    if (kept.empty()) {
        diagnostics.droppedBlocks.clear();
        diagnostics.usedRelaxedFilter = true;
        kept = filterBlocks(working, zones, true, diagnostics.droppedBlocks);
    }
    std::stable_sort(kept.begin(), kept.end(), byReadingOrder);

    // 6. Footnotes and margin notes.
    std::set<std::string> notes = footnoteIDs(kept, figureTableBlocks);
    for (const auto& block : kept)
        if (block.marginNote.value_or(false)) notes.insert(block.id);
    const std::unordered_set<std::string> noteSet(notes.begin(), notes.end());
    for (const auto& block : kept)
        if (noteSet.contains(block.id)) diagnostics.footnoteBlockIDs.push_back(block.id);

    // 7. The body blocks of every page.
    BlocksByPage blocksByPage;
    for (const auto& block : kept) {
        if (noteSet.contains(block.id)) continue;
        for (const auto& quad : block.quads) {
            auto& list = blocksByPage[quad.page];
            if (list.empty() || list.back() != &block) list.push_back(&block);
        }
    }

    // 8. Placement of the floats.
    const auto endMatter = endMatterLabels(captions, ast);
    CaptionPlacements placed = placeCaptions(captions, ast, blocksByPage, endMatter);
    diagnostics.figurePlacements = std::move(placed.placements);

    // 9–10. Pending blocks with their keys.
    std::int64_t highest = 0;
    if (!ast.blocks.empty()) {
        highest = ast.blocks.front().readingOrder;
        for (const auto& block : ast.blocks) highest = std::max(highest, block.readingOrder);
    }
    std::vector<Pending> pending;
    pending.reserve(kept.size() + captions.size());
    for (const auto& block : kept) {
        auto converted = makeReadingBlock(block, 0);
        if (!converted) continue;
        double key = double(block.readingOrder);
        if (noteSet.contains(block.id)) {
            converted->kind = ReadingBlockKind::reference;
            key = double(highest) + 1 + double(block.readingOrder);
        } else if (isFloatKind(block.kind) && !block.captionBlockId) {
            key += uncaptionedFloatOffset;
        }
        pending.push_back({std::move(*converted), key});
    }
    for (const auto& caption : captions) {
        const auto region = regions.find(caption.id);
        const auto insertion = placed.insertionKeys.find(caption.id);
        pending.push_back({floatBlock(caption, region == regions.end() ? std::nullopt : std::optional(region->second)),
                           insertion == placed.insertionKeys.end()
                               ? double(caption.readingOrder) + captionFloatOffset
                               : insertion->second});
    }

    // 11. Order.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
    std::vector<ReadingBlock> blocks;
    blocks.reserve(pending.size());
    for (auto& entry : pending) {
        entry.block.logicalPosition = std::int64_t(blocks.size());
        blocks.push_back(std::move(entry.block));
    }

    // 12. Continuation.
    markContinuations(blocks, ast);

    // 13. Text printed inside the floats, when their zones held.
    if (!diagnostics.usedRelaxedFilter) {
        const auto texts = floatTexts(ast.blocks, zones);
        for (auto& block : blocks) {
            if (block.kind != ReadingBlockKind::figure && block.kind != ReadingBlockKind::table) continue;
            auto it = texts.find(block.captionBlockID.value_or(block.sourceBlockID));
            block.floatText = it == texts.end() ? std::nullopt : std::optional(it->second);
        }
    }
    return {std::move(blocks), std::move(diagnostics)};
}

std::optional<std::string> captionTextOutsideRegion(const DocumentBlock& caption, const std::optional<Rect>& region) {
    if (!caption.text) return std::nullopt;
    const std::string& text = *caption.text;
    if (!region || caption.quads.size() < 2 || caption.lineMap.size() != caption.quads.size()) return text;
    if (region->contains(centre(caption.quads.front()))) return text;
    const auto line = firstLineOfTrailingRunInside(caption.quads, *region);
    if (!line) return text;
    const std::u16string units = utf16(text);
    const std::int64_t offset = caption.lineMap[*line].blockTextOffset;
    if (offset < 1 || offset > static_cast<std::int64_t>(units.size())) return text;
    const std::u16string cut = trimmingWhitespaceAndNewlines(std::u16string_view(units).substr(0, std::size_t(offset)));
    if (cut.empty()) return text;
    return utf8(cut);
}

}  // namespace quillar::ReadingModeLayoutEngine
