#include <algorithm>
#include <limits>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

constexpr std::int64_t pagesBefore = 3;
constexpr std::int64_t pagesAfter = 2;
constexpr double xSlack = 20;
constexpr double afterBlock = 0.5;
constexpr double perCaption = 0.0001;
constexpr std::size_t prefixCharacters = 80;
constexpr std::size_t shortFloatText = 160;

std::int64_t firstPage(const DocumentBlock& block) { return block.quads.empty() ? 1 : block.quads.front().page; }

CaptionLabel labelOf(const DocumentBlock& block) { return captionLabel(utf16(block.text.value_or(""))); }

bool overlapsY(const Rect& a, const Rect& b) { return a.maxY() >= b.minY() && a.minY() <= b.maxY(); }
bool overlapsXWithSlack(const Rect& mention, const Rect& line) {
    return mention.maxX() >= line.minX() - xSlack && mention.minX() <= line.maxX() + xSlack;
}

// The spans of a list that start before `length`, cut to end there.
template <typename Span>
std::vector<Span> clipped(const std::optional<std::vector<Span>>& spans, std::int64_t length) {
    std::vector<Span> result;
    if (!spans) return result;
    for (Span span : *spans) {
        const std::int64_t end = std::min(length, span.blockTextOffset + span.utf16Length);
        if (span.blockTextOffset >= end) continue;
        span.utf16Length = end - span.blockTextOffset;
        result.push_back(std::move(span));
    }
    return result;
}

bool zoneHolds(const SuppressZone& zone, const AnnotationPosition& quad) {
    const Rect rect = quad.rect();
    return quad.page == zone.page && rect.minX() >= zone.minX && rect.maxX() <= zone.maxX &&
           rect.minY() >= zone.minY && rect.maxY() <= zone.maxY;
}

}  // namespace

std::vector<DocumentBlock> demoteCaptions(std::vector<DocumentBlock> blocks,
                                          const std::unordered_map<std::string, Rect>& regionRects) {
    for (auto& block : blocks) {
        if (block.kind != DocumentBlockKind::caption || regionRects.contains(block.id)) continue;
        const std::u16string text = utf16(block.text.value_or(""));
        bool demote = captionLabel(text) == CaptionLabel::scheme;
        if (!demote) {
            if (const auto match = CaptionLabelPatterns::lineStartRegex().firstMatch(text))
                if (const auto number = match->group(2))
                    demote = isLetterPrefixedNumber(std::u16string_view(text).substr(number->location, number->length));
        }
        if (demote) block.kind = DocumentBlockKind::paragraph;
    }
    return blocks;
}

std::set<CaptionLabel> endMatterLabels(const std::vector<DocumentBlock>& sortedCaptions, const DocumentAST& ast) {
    std::optional<std::int64_t> lastReference;
    for (const auto& block : ast.blocks)
        if (block.kind == DocumentBlockKind::reference)
            lastReference = std::max(lastReference.value_or(block.readingOrder), block.readingOrder);
    if (!lastReference) return {};
    std::int64_t lastHeading = -1;
    for (const auto& block : ast.blocks)
        if (block.kind == DocumentBlockKind::heading && block.readingOrder < *lastReference)
            lastHeading = std::max(lastHeading, block.readingOrder);
    std::optional<std::int64_t> referencesStart;
    for (const auto& block : ast.blocks)
        if (block.kind == DocumentBlockKind::reference && block.readingOrder > lastHeading)
            referencesStart = std::min(referencesStart.value_or(block.readingOrder), block.readingOrder);
    if (!referencesStart) return {};

    std::set<CaptionLabel> after;
    std::set<CaptionLabel> before;
    std::set<std::int64_t> pagesAfterReferences;
    for (const auto& caption : sortedCaptions) {
        const CaptionLabel label = labelOf(caption);
        if (caption.readingOrder > *referencesStart) {
            after.insert(label);
            if (!caption.quads.empty()) pagesAfterReferences.insert(caption.quads.front().page);
        } else {
            before.insert(label);
        }
    }
    if (pagesAfterReferences.empty()) return {};
    std::optional<std::int64_t> lastPage;
    for (const auto& block : ast.blocks)
        if (!block.quads.empty())
            lastPage = std::max(lastPage.value_or(block.quads.back().page), block.quads.back().page);
    if (!lastPage) return {};

    // Every page from the first after-page to the last page holds one: count them rather than walk the pages, so a
    // wild page number costs nothing.
    const std::int64_t first = *pagesAfterReferences.begin();
    const std::int64_t last = std::max(first, *lastPage);
    const auto within = std::count_if(pagesAfterReferences.begin(), pagesAfterReferences.end(),
                                      [&](std::int64_t page) { return page <= last; });
    if (std::uint64_t(within) != std::uint64_t(last - first) + 1) return {};
    std::set<CaptionLabel> result;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::inserter(result, result.end()));
    return result;
}

CaptionPlacements placeCaptions(const std::vector<DocumentBlock>& sortedCaptions, const DocumentAST& ast,
                                const BlocksByPage& blocksByPage, const std::set<CaptionLabel>& endMatter) {
    std::unordered_map<std::string, std::vector<const DocumentCitationMention*>> mentionsByTarget;
    for (const auto& mention : ast.citationMentions) mentionsByTarget[mention.targetBlockId].push_back(&mention);

    CaptionPlacements result;
    result.insertionKeys.reserve(sortedCaptions.size());
    for (std::size_t i = 0; i < sortedCaptions.size(); ++i) {
        const DocumentBlock& caption = sortedCaptions[i];
        const double offset = afterBlock + double(i) * perCaption;
        double key = double(caption.readingOrder) + offset;
        const std::int64_t page = firstPage(caption);
        const bool endMatterFloat = endMatter.contains(labelOf(caption));

        std::vector<const DocumentCitationMention*> nearby;
        const auto mentions = mentionsByTarget.find(caption.id);
        const bool cited = mentions != mentionsByTarget.end();
        if (cited)
            for (const auto* mention : mentions->second) {
                const std::int64_t p = mention->quad.page;
                if (p <= page + pagesAfter && (endMatterFloat || p >= page - pagesBefore)) nearby.push_back(mention);
            }
        std::string strategy = cited && nearby.empty() ? "mentions-far" : "reading-order";
        std::optional<std::string> citingID;

        for (const auto* mention : nearby) {
            const auto filed = blocksByPage.find(mention->quad.page);
            if (filed == blocksByPage.end() || filed->second.empty()) continue;
            const auto& pageBlocks = filed->second;
            const Rect m = mention->quad.rect();
            const auto qualifying = [&](bool needY) {
                const DocumentBlock* best = nullptr;
                for (const DocumentBlock* block : pageBlocks) {
                    const bool hit = std::any_of(block->quads.begin(), block->quads.end(), [&](const auto& quad) {
                        if (quad.page != mention->quad.page) return false;
                        const Rect line = quad.rect();
                        return overlapsXWithSlack(m, line) && (!needY || overlapsY(m, line));
                    });
                    if (hit && (!best || block->readingOrder > best->readingOrder)) best = block;
                }
                return best;
            };
            const DocumentBlock* citing = qualifying(true);
            strategy = "citation-overlap";
            if (!citing) {
                citing = qualifying(false);
                strategy = "same-column";
            }
            if (!citing) {
                citing = pageBlocks.back();
                strategy = "same-page";
            }
            key = double(citing->readingOrder) + offset;
            citingID = citing->id;
            break;
        }
        result.insertionKeys[caption.id] = key;
        result.placements.push_back(LayoutDiagnostics::FigurePlacement{
            caption.id, characterPrefix(caption.text.value_or(""), prefixCharacters), key, citingID, strategy});
    }
    return result;
}

ReadingBlock floatBlock(const DocumentBlock& caption, const std::optional<Rect>& region) {
    ReadingBlock block;
    block.id = "rb-" + caption.id;
    block.kind = labelOf(caption) == CaptionLabel::table ? ReadingBlockKind::table : ReadingBlockKind::figure;
    block.text = caption.text;
    block.sourcePage = firstPage(caption);
    block.captionSourcePage = block.sourcePage;
    block.sourceBlockID = caption.id;
    block.captionBlockID = caption.id;
    block.captionText = captionTextOutsideRegion(caption, region);
    block.inlineMath = caption.inlineMath.value_or(std::vector<DocumentInlineMathSpan>{});
    block.lineCrops = caption.lineCrops.value_or(std::vector<DocumentLineCrop>{});
    block.scripts = caption.scripts.value_or(std::vector<DocumentScriptRun>{});
    block.droppedGlyphs = caption.droppedGlyphs.value_or(0);
    block.isVerbatim = caption.verbatim.value_or(false);
    const std::int64_t full = std::int64_t(utf16(caption.text.value_or("")).size());
    const std::int64_t kept = block.captionText ? std::int64_t(utf16(*block.captionText).size()) : full;
    if (kept < full) {
        block.captionScripts = clipped(caption.scripts, kept);
        block.captionLineCrops = clipped(caption.lineCrops, kept);
        block.captionInlineMath = clipped(caption.inlineMath, kept);
    } else {
        block.captionScripts = block.scripts;
        block.captionLineCrops = block.lineCrops;
        block.captionInlineMath = block.inlineMath;
    }
    return block;
}

std::unordered_map<std::string, std::string> floatTexts(const std::vector<DocumentBlock>& blocks,
                                                        const std::vector<SuppressZone>& zones) {
    std::vector<const DocumentBlock*> sorted;
    sorted.reserve(blocks.size());
    for (const auto& block : blocks) sorted.push_back(&block);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return a->readingOrder < b->readingOrder; });

    std::unordered_map<std::string, std::string> result;
    for (const DocumentBlock* block : sorted) {
        if (block->kind != DocumentBlockKind::paragraph || !block->verbatim.value_or(false) || !block->text ||
            block->text->empty() || block->quads.empty())
            continue;
        const bool isShort = graphemeCount(trimmingWhitespaceAndNewlines(utf16(*block->text))) <= shortFloatText;
        const std::int64_t page = block->quads.front().page;
        for (const auto& zone : zones) {
            if (!(zone.isDetected || isShort) || zone.page != page) continue;
            if (!std::all_of(block->quads.begin(), block->quads.end(),
                             [&](const auto& quad) { return zoneHolds(zone, quad); }))
                continue;
            std::string& entry = result[zone.captionBlockID];
            if (!entry.empty()) entry += '\n';
            entry += *block->text;
            break;
        }
    }
    return result;
}

}  // namespace quillar::ReadingModeLayoutEngine
