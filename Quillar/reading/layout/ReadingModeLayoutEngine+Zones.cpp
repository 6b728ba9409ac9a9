#include <algorithm>

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"

namespace quillar::ReadingModeLayoutEngine {

namespace {

// Detected zones hug their rectangle; estimated ones reach far above and below the caption, where its figure sits.
constexpr double detectedMargin = 8;
constexpr double estimatedMarginX = 60;
constexpr double estimatedMarginY = 420;
constexpr std::size_t shortTextCharacters = 160;

bool liesWithin(const Rect& rect, const SuppressZone& zone) {
    return zone.minX <= rect.minX() && rect.maxX() <= zone.maxX && zone.minY <= rect.minY() &&
           rect.maxY() <= zone.maxY;
}

// Every quad on the zone's page, which is the page of the first quad, and within its closed bounds.
bool containsAllQuads(const SuppressZone& zone, const std::vector<AnnotationPosition>& quads) {
    if (quads.empty() || zone.page != quads.front().page) return false;
    return std::all_of(quads.begin(), quads.end(), [&](const AnnotationPosition& quad) {
        return quad.page == zone.page && liesWithin(quad.rect(), zone);
    });
}

bool canLieInsideZone(DocumentBlockKind kind) {
    return kind == DocumentBlockKind::heading || kind == DocumentBlockKind::paragraph ||
           kind == DocumentBlockKind::equation || kind == DocumentBlockKind::reference;
}

// A leading section number such as "2" or "3.1", followed by white space (the ideographic space included).
const Regex& headingNumberPattern() {
    static const Regex regex(std::u16string_view(uR"re(^[\s　]*([0-9]{1,2}(?:\.[0-9]{1,2}){0,4})\.?[\s　])re"));
    return regex;
}

// The heading is a section heading when its paragraph starts right under it, in the same column.
bool isFollowedByItsBody(std::size_t headingIndex, const std::vector<DocumentBlock>& blocks,
                         const std::vector<SuppressZone>& zones) {
    const DocumentBlock& heading = blocks[headingIndex];
    for (std::size_t i = headingIndex + 1; i < blocks.size(); ++i) {
        const DocumentBlock& next = blocks[i];
        if (next.kind == DocumentBlockKind::headerFooter) continue;
        if (next.kind != DocumentBlockKind::paragraph || next.quads.empty()) return false;
        const AnnotationPosition& last = heading.quads.back();
        const AnnotationPosition& first = next.quads.front();
        if (first.page != last.page || isInsideZone(next, zones)) return false;
        const Rect headingLine = last.rect();
        const Rect bodyLine = first.rect();
        const double h = headingLine.height();
        const double gap = headingLine.minY() - bodyLine.maxY();
        if (!(-h < gap && gap <= 3 * h)) return false;
        return headingLine.minX() - 20 <= bodyLine.maxX() && bodyLine.minX() <= headingLine.maxX() + 20;
    }
    return false;
}

}  // namespace

LayoutDiagnostics::Zone diagnosticsZone(const SuppressZone& zone) {
    return {zone.captionBlockID, zone.page,       zone.minX, zone.maxX, zone.minY, zone.maxY,
            zone.isDetected ? "detected" : "estimated"};
}

std::vector<SuppressZone> captionZones(const std::vector<DocumentBlock>& captions,
                                       const std::unordered_map<std::string, Rect>& regionRects) {
    std::vector<SuppressZone> zones;
    for (const DocumentBlock& caption : captions) {
        if (caption.quads.empty()) continue;
        if (const auto region = regionRects.find(caption.id); region != regionRects.end()) {
            const std::int64_t page = caption.quads.front().page;
            double minX = region->second.minX();
            double maxX = region->second.maxX();
            for (const AnnotationPosition& quad : caption.quads) {
                if (quad.page != page) continue;
                const Rect rect = quad.rect();
                minX = std::min(minX, rect.minX());
                maxX = std::max(maxX, rect.maxX());
            }
            zones.push_back({caption.id, page, minX - detectedMargin, maxX + detectedMargin,
                             region->second.minY() - detectedMargin, region->second.maxY() + detectedMargin, true});
            continue;
        }
        // One estimate per page the caption lies on, in the order its pages first appear.
        std::vector<std::int64_t> pages;
        for (const AnnotationPosition& quad : caption.quads)
            if (std::find(pages.begin(), pages.end(), quad.page) == pages.end()) pages.push_back(quad.page);
        for (const std::int64_t page : pages) {
            double minX = 0, maxX = 0, minY = 0, maxY = 0;
            bool first = true;
            for (const AnnotationPosition& quad : caption.quads) {
                if (quad.page != page) continue;
                const Rect rect = quad.rect();
                minX = first ? rect.minX() : std::min(minX, rect.minX());
                maxX = first ? rect.maxX() : std::max(maxX, rect.maxX());
                minY = first ? rect.minY() : std::min(minY, rect.minY());
                maxY = first ? rect.maxY() : std::max(maxY, rect.maxY());
                first = false;
            }
            if (maxX - minX < 1) continue;
            zones.push_back({caption.id, page, minX - estimatedMarginX, maxX + estimatedMarginX,
                             minY - estimatedMarginY, maxY + estimatedMarginY, false});
        }
    }
    return zones;
}

std::vector<SuppressZone> floatZones(const std::vector<DocumentBlock>& floats) {
    std::vector<SuppressZone> zones;
    for (const DocumentBlock& block : floats) {
        if (block.quads.empty()) continue;
        const Rect rect = block.quads.front().rect();
        zones.push_back({block.id, block.quads.front().page, rect.minX() - detectedMargin, rect.maxX() + detectedMargin,
                         rect.minY() - detectedMargin, rect.maxY() + detectedMargin, true});
    }
    return zones;
}

bool isInsideZone(const DocumentBlock& block, const std::vector<SuppressZone>& zones) {
    if (!canLieInsideZone(block.kind) || block.quads.empty()) return false;
    const std::size_t characters = block.text ? graphemeCount(trimmingWhitespaceAndNewlines(utf16(*block.text))) : 0;
    const bool isShort = characters <= shortTextCharacters;
    const bool isParagraph = block.kind == DocumentBlockKind::paragraph;
    for (const SuppressZone& zone : zones) {
        if (!((isShort || zone.isDetected) && (isParagraph || zone.isDetected))) continue;
        if (containsAllQuads(zone, block.quads)) return true;
    }
    return false;
}

std::set<std::string> headingsInFigures(const std::vector<DocumentBlock>& blocks,
                                        const std::vector<SuppressZone>& zones) {
    struct Record {
        std::string id;
        long number = 0;
    };
    std::set<std::string> result;
    std::map<std::size_t, std::vector<Record>> recordsByZone;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const DocumentBlock& heading = blocks[i];
        if (heading.kind != DocumentBlockKind::heading || heading.quads.empty()) continue;
        std::optional<std::size_t> zoneIndex;
        for (std::size_t z = 0; z < zones.size(); ++z) {
            if (zones[z].isDetected && containsAllQuads(zones[z], heading.quads)) {
                zoneIndex = z;
                break;
            }
        }
        if (!zoneIndex) continue;
        const std::u16string text = utf16(heading.text.value_or(""));
        const auto match = headingNumberPattern().firstMatch(text);
        if (!match) {
            if (!isFollowedByItsBody(i, blocks, zones)) result.insert(heading.id);
            continue;
        }
        const TextRange group = *match->group(1);
        const std::u16string number = text.substr(group.location, group.length);
        if (number.find(u'.') != std::u16string::npos) continue;
        recordsByZone[*zoneIndex].push_back({heading.id, std::stol(utf8(number))});
    }
    // Consecutive numbers inside one figure are its panel labels; an isolated number may be a real section.
    for (const auto& [zone, records] : recordsByZone) {
        for (std::size_t k = 0; k < records.size(); ++k) {
            const bool afterPrevious = k > 0 && records[k].number == records[k - 1].number + 1;
            const bool beforeNext = k + 1 < records.size() && records[k + 1].number == records[k].number + 1;
            if (afterPrevious || beforeNext) result.insert(records[k].id);
        }
    }
    return result;
}

}  // namespace quillar::ReadingModeLayoutEngine
