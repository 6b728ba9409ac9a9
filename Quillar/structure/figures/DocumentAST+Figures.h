#pragma once
// The figures and tables of a paper's structure: the regions the figure region detector finds for the caption blocks
// of an AST and the figure and table blocks made from them, the uncaptioned drawings and tables of the pages, and
// what the reading screens take from them (figure targets, text clear of each region). Pure functions of the values
// handed in.
#include "Platform/geometry/Rect.h"
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"
#include "Quillar/structure/model/DocumentAST.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillar {

using FigureRegionsByCaption = std::unordered_map<std::string, Rect>;

struct FigureRegionDetection {
    FigureRegionsByCaption regions;          // refined, by caption block id
    std::vector<DocumentBlock> regionBlocks;  // blocks of uncaptioned regions
};

struct UncaptionedRegionPlacement {
    bool isTable = false;
    std::int64_t readingOrder = 0;
    std::optional<std::string> sectionId;
    std::vector<std::string> sectionPath;
    bool operator==(const UncaptionedRegionPlacement&) const = default;
};

// Pages scanned besides the caption pages: 1 up to this.
constexpr std::int64_t figureScanLeadingPages = 200;

// `content`, when given, is the document of `bytes` already open, read instead of opening it again.
FigureRegionDetection detectFigureRegions(const DocumentAST& ast, const std::string& bytes, std::int64_t pageCount,
                                          const platform::PDFContentDocument* content = nullptr);
// The refined regions of the caption pages only, without region blocks.
FigureRegionsByCaption captionFigureRegions(const DocumentAST& ast, const std::string& bytes);
// One figure or table block per caption block that has a region and a quad, in caption block order.
std::vector<DocumentBlock> figureBlocksFromCaptionRegions(const DocumentAST& ast, const FigureRegionsByCaption& regions);

// ---- steps

std::vector<PDFFigureRegionDetector::Caption> figureCaptions(
    const DocumentAST& ast, const std::map<std::int64_t, PDFFigureRegionDetector::PageGraphics>& graphics);
std::optional<PDFFigureRegionDetector::Caption> figureCaption(
    const DocumentBlock& block, const std::map<std::int64_t, PDFFigureRegionDetector::PageGraphics>& graphics);
FigureRegionsByCaption refineCaptionRegions(const DocumentAST& ast, const FigureRegionsByCaption& regions,
                                            const std::vector<PDFFigureRegionDetector::Caption>& captions);
bool looksLikeProse(std::string_view text);
Rect trimRegionBesideProse(const std::vector<std::vector<Rect>>& proseBlocks, const Rect& region, const Rect& captionBox);
std::vector<DocumentBlock> uncaptionedRegionBlocks(const DocumentAST& ast,
                                                   const std::map<std::int64_t, std::vector<Rect>>& uncaptioned);
std::optional<UncaptionedRegionPlacement> uncaptionedRegionPlacement(const DocumentAST& ast, std::int64_t page,
                                                                     const Rect& region);
// The quad of a region: corners rounded to hundredths, the page at least 1.
AnnotationPosition regionQuad(const Rect& region, std::int64_t page);

// ---- targets for the reading screens

// Caption blocks that stand for a figure or table, by reading order (stable).
std::vector<DocumentBlock> figureTableTargets(const DocumentAST& ast);
// For every figure or table block (keyed by its caption id, else its own id), the text rectangles of its page clear
// of its region.
std::unordered_map<std::string, std::vector<Rect>> textRectsAroundFigures(const DocumentAST& ast);
std::vector<Rect> textRectsAroundRegion(const DocumentAST& ast, std::int64_t page, const Rect& region);

}  // namespace quillar
