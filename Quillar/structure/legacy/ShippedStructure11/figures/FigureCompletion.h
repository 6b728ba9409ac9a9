#pragma once
// How structure version 11 completed an estimated structure with figures and tables: the caption blocks become the
// detector's captions, the page graphics of the first 200 pages and of every caption page are matched to them, each
// captioned region is grown by the figure text around it and becomes a block tied to its caption, and large regions
// no caption claimed become free-standing figure or table blocks placed in the reading order. Pure functions of
// their inputs; any thread.
#include <cstdint>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"
#include "Quillar/structure/legacy/ShippedStructure11/figures/PDFFigureRegionDetector.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

inline constexpr std::int64_t alwaysScannedPageCount = 200;

using CaptionedRegions = std::unordered_map<std::string, Rect>;

struct FigureRegions {
    CaptionedRegions captioned;  // refined, by caption block id
    std::vector<DocumentBlock> uncaptionedBlocks;
};

// Where an uncaptioned region goes in the reading order, and whether its text makes it a table.
struct RegionPlacement {
    bool isTable = false;
    std::int64_t readingOrder = 0;
    std::optional<std::string> sectionId;
    std::vector<std::string> sectionPath;
    bool operator==(const RegionPlacement&) const = default;
};

// The refined captioned regions and the uncaptioned region blocks of the AST's PDF.
FigureRegions figureRegions(const DocumentAST& ast, const std::string& pdfBytes, std::int64_t pageCount);
// One block per caption block with a region and a quad, in block order: "<caption id>/figure".
std::vector<DocumentBlock> figureBlocks(const DocumentAST& ast, const CaptionedRegions& regions);

std::vector<PDFFigureRegionDetector::Caption> figureCaptions(const DocumentAST& ast);
// None unless the block is a caption with at least one quad.
std::optional<PDFFigureRegionDetector::Caption> figureCaption(const DocumentBlock& block);
// The pages whose graphics are read: every caption page and pages 1 to 200 (fewer in a shorter document).
std::set<std::int64_t> pagesToScan(const std::vector<PDFFigureRegionDetector::Caption>& captions,
                                   std::int64_t pageCount);
CaptionedRegions refineCaptionedRegions(const CaptionedRegions& regions, const DocumentAST& ast);
// Blocks "region-p<page>-<x>-<y>-<width>x<height>" of the regions at least 120 × 60 that find a placement.
std::vector<DocumentBlock> uncaptionedRegionBlocks(const DocumentAST& ast,
                                                   const std::map<std::int64_t, std::vector<Rect>>& regions);
// None when a heading or reference lies inside the region, or when text inside reads as prose.
std::optional<RegionPlacement> placeUncaptionedRegion(std::int64_t page, const DocumentAST& ast, const Rect& region);

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
