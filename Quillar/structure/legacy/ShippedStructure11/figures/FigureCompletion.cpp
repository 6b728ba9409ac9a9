#include "Quillar/structure/legacy/ShippedStructure11/figures/FigureCompletion.h"

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"

#include <algorithm>
#include <cmath>

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace Detector = ShippedStructure11::PDFFigureRegionDetector;
using Detector::Caption;

namespace {

constexpr double kPlacementReach = 6;
constexpr double kMinimumRegionWidth = 120;
constexpr double kMinimumRegionHeight = 60;
constexpr std::size_t kMinimumTableBoxes = 6;
constexpr std::int64_t kLongestTableCell = 24;

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

AnnotationPosition regionQuad(const Rect& region, std::int64_t page) {
    AnnotationPosition quad;
    quad.topLeft = {roundedToHundredths(region.minX()), roundedToHundredths(region.maxY())};
    quad.bottomRight = {roundedToHundredths(region.maxX()), roundedToHundredths(region.minY())};
    quad.page = std::max<std::int64_t>(page, 1);
    return quad;
}

Rect quadBox(const AnnotationPosition& quad) {
    double minX = std::min(quad.topLeft.x, quad.bottomRight.x), maxX = std::max(quad.topLeft.x, quad.bottomRight.x);
    double minY = std::min(quad.topLeft.y, quad.bottomRight.y), maxY = std::max(quad.topLeft.y, quad.bottomRight.y);
    return {minX, minY, maxX - minX, maxY - minY};
}

CaptionLabel labelOf(const DocumentBlock& block) {
    return CaptionLabels::labelNamed(utf16(block.text.value_or("")));
}

// The length of the text a quad shows: its line's, or the whole text's when the line map is shorter.
std::int64_t quadTextLength(const DocumentBlock& block, std::size_t quadIndex) {
    if (quadIndex < block.lineMap.size()) return block.lineMap[quadIndex].utf16Length;
    return static_cast<std::int64_t>(utf16(block.text.value_or("")).size());
}

bool isBodyText(DocumentBlockKind kind) {
    return kind == DocumentBlockKind::paragraph || kind == DocumentBlockKind::equation ||
           kind == DocumentBlockKind::unknown;
}

std::optional<double> medianLineHeight(const DocumentAST& ast) {
    std::vector<double> heights;
    for (const DocumentBlock& block : ast.blocks) {
        if (block.kind != DocumentBlockKind::paragraph) continue;
        for (const AnnotationPosition& quad : block.quads) {
            double height = std::abs(quad.topLeft.y - quad.bottomRight.y);
            if (height > 0) heights.push_back(height);
        }
    }
    if (heights.empty()) return std::nullopt;
    std::sort(heights.begin(), heights.end());
    return heights[heights.size() / 2];
}

// The body-text blocks that lie on one page, each quad a line with the length of its text.
std::map<std::int64_t, std::vector<quillar::PDFFigureRegionDetector::TextBlock>> textBlocksByPage(
    const DocumentAST& ast) {
    std::map<std::int64_t, std::vector<quillar::PDFFigureRegionDetector::TextBlock>> pages;
    for (const DocumentBlock& block : ast.blocks) {
        if (!isBodyText(block.kind) || block.quads.empty()) continue;
        std::int64_t page = block.quads.front().page;
        bool onePage = std::all_of(block.quads.begin(), block.quads.end(),
                                   [&](const AnnotationPosition& quad) { return quad.page == page; });
        if (!onePage) continue;
        quillar::PDFFigureRegionDetector::TextBlock text;
        for (std::size_t i = 0; i < block.quads.size(); ++i)
            text.lines.push_back({quadBox(block.quads[i]), quadTextLength(block, i)});
        pages[page].push_back(std::move(text));
    }
    return pages;
}

// A block remembered for the placement: the first of equal reading orders stays.
struct Remembered {
    const DocumentBlock* block = nullptr;

    void keepHigher(const DocumentBlock& candidate) {
        if (!block || candidate.readingOrder > block->readingOrder) block = &candidate;
    }
    void keepLower(const DocumentBlock& candidate) {
        if (!block || candidate.readingOrder < block->readingOrder) block = &candidate;
    }
};

RegionPlacement placementAfter(const DocumentBlock* block) {
    RegionPlacement placement;
    if (block) {
        placement.readingOrder = block->readingOrder;
        placement.sectionId = block->sectionId;
        placement.sectionPath = block->sectionPath;
    }
    return placement;
}

}  // namespace

std::optional<Caption> figureCaption(const DocumentBlock& block) {
    if (block.kind != DocumentBlockKind::caption || block.quads.empty()) return std::nullopt;
    Rect box = Rect::null();
    for (const AnnotationPosition& quad : block.quads) box = box.united(quadBox(quad));
    return Caption{block.id, block.quads.front().page, box, labelOf(block)};
}

std::vector<Caption> figureCaptions(const DocumentAST& ast) {
    std::vector<Caption> captions;
    for (const DocumentBlock& block : ast.blocks) {
        if (auto caption = figureCaption(block)) captions.push_back(std::move(*caption));
    }
    return captions;
}

std::set<std::int64_t> pagesToScan(const std::vector<Caption>& captions, std::int64_t pageCount) {
    std::set<std::int64_t> pages;
    for (const Caption& caption : captions) pages.insert(caption.page);
    for (std::int64_t page = 1; page <= std::min(pageCount, alwaysScannedPageCount); ++page) pages.insert(page);
    return pages;
}

FigureRegions figureRegions(const DocumentAST& ast, const std::string& pdfBytes, std::int64_t pageCount) {
    std::vector<Caption> captions = figureCaptions(ast);
    std::set<std::int64_t> pages = pagesToScan(captions, pageCount);
    if (pages.empty()) return {};
    Detector::Regions found = Detector::regions(Detector::pageGraphics(pdfBytes, pages), captions);
    return {refineCaptionedRegions(found.captioned, ast), uncaptionedRegionBlocks(ast, found.uncaptioned)};
}

CaptionedRegions refineCaptionedRegions(const CaptionedRegions& regions, const DocumentAST& ast) {
    if (regions.empty()) return regions;
    std::vector<Caption> captions = figureCaptions(ast);
    std::unordered_map<std::string, const Caption*> byId;
    for (const Caption& caption : captions) byId[caption.id] = &caption;
    std::optional<double> lineHeight = medianLineHeight(ast);
    auto textByPage = textBlocksByPage(ast);
    static const std::vector<quillar::PDFFigureRegionDetector::TextBlock> noText;

    CaptionedRegions refined = regions;
    for (auto& [id, region] : refined) {
        auto known = byId.find(id);
        if (known == byId.end()) continue;
        const Caption& caption = *known->second;
        std::vector<Rect> obstacles;
        for (const Caption& other : captions) {
            if (other.page != caption.page || other.id == caption.id) continue;
            obstacles.push_back(other.bbox);
            if (auto detected = regions.find(other.id); detected != regions.end()) obstacles.push_back(detected->second);
        }
        auto text = textByPage.find(caption.page);
        region = quillar::PDFFigureRegionDetector::absorbFigureText(
            caption.bbox, text == textByPage.end() ? noText : text->second, obstacles, lineHeight, regions.at(id));
    }
    return refined;
}

std::vector<DocumentBlock> figureBlocks(const DocumentAST& ast, const CaptionedRegions& regions) {
    std::vector<DocumentBlock> blocks;
    if (regions.empty()) return blocks;
    for (const DocumentBlock& caption : ast.blocks) {
        if (caption.kind != DocumentBlockKind::caption || caption.quads.empty()) continue;
        auto region = regions.find(caption.id);
        if (region == regions.end()) continue;
        DocumentBlock block;
        block.id = caption.id + "/figure";
        block.kind = labelOf(caption) == CaptionLabel::table ? DocumentBlockKind::table : DocumentBlockKind::figure;
        block.quads = {regionQuad(region->second, caption.quads.front().page)};
        block.sectionId = caption.sectionId;
        block.readingOrder = caption.readingOrder;
        block.sectionPath = caption.sectionPath;
        block.captionBlockId = caption.id;
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<DocumentBlock> uncaptionedRegionBlocks(const DocumentAST& ast,
                                                   const std::map<std::int64_t, std::vector<Rect>>& regions) {
    std::vector<DocumentBlock> blocks;
    for (const auto& [page, pageRegions] : regions) {
        for (const Rect& region : pageRegions) {
            if (!(region.width() >= kMinimumRegionWidth && region.height() >= kMinimumRegionHeight)) continue;
            auto placement = placeUncaptionedRegion(page, ast, region);
            if (!placement) continue;
            DocumentBlock block;
            block.id = "region-p" + std::to_string(page) + "-" + std::to_string(clampedInteger(region.minX())) + "-" +
                       std::to_string(clampedInteger(region.minY())) + "-" +
                       std::to_string(clampedInteger(region.width())) + "x" +
                       std::to_string(clampedInteger(region.height()));
            block.kind = placement->isTable ? DocumentBlockKind::table : DocumentBlockKind::figure;
            block.quads = {regionQuad(region, page)};
            block.sectionId = placement->sectionId;
            block.readingOrder = placement->readingOrder;
            block.sectionPath = placement->sectionPath;
            blocks.push_back(std::move(block));
        }
    }
    return blocks;
}

std::optional<RegionPlacement> placeUncaptionedRegion(std::int64_t page, const DocumentAST& ast, const Rect& region) {
    const Rect grown = region.insetBy(-kPlacementReach, -kPlacementReach);
    Remembered lastEarlier, textAbove, anyAbove, firstInside;
    std::vector<std::int64_t> insideLengths;
    std::optional<std::int64_t> lowestInsideOrder;
    for (const DocumentBlock& block : ast.blocks) {
        DocumentBlockKind kind = block.kind;
        if (kind == DocumentBlockKind::headerFooter || kind == DocumentBlockKind::figure ||
            kind == DocumentBlockKind::table)
            continue;
        bool marksOff = kind == DocumentBlockKind::heading || kind == DocumentBlockKind::reference;
        for (std::size_t i = 0; i < block.quads.size(); ++i) {
            const AnnotationPosition& quad = block.quads[i];
            if (quad.page < page) {
                lastEarlier.keepHigher(block);
                continue;
            }
            if (quad.page != page) continue;
            Rect box = quadBox(quad);
            bool inside = grown.contains(box);
            if (marksOff && inside) return std::nullopt;
            bool above = box.minY() >= region.maxY();
            if (isBodyText(kind)) {
                if (inside) {
                    insideLengths.push_back(quadTextLength(block, i));
                    if (!lowestInsideOrder || block.readingOrder < *lowestInsideOrder)
                        lowestInsideOrder = block.readingOrder;
                    firstInside.keepLower(block);
                } else if (above) {
                    textAbove.keepHigher(block);
                    anyAbove.keepHigher(block);
                }
            } else if (kind == DocumentBlockKind::caption || marksOff) {
                if (!inside && above) anyAbove.keepHigher(block);
            }
        }
    }
    if (insideLengths.empty()) {
        for (const Remembered* choice : {&textAbove, &anyAbove, &lastEarlier}) {
            if (choice->block) return placementAfter(choice->block);
        }
        return RegionPlacement{};
    }
    std::sort(insideLengths.begin(), insideLengths.end());
    if (insideLengths.size() < kMinimumTableBoxes || insideLengths[insideLengths.size() / 2] > kLongestTableCell)
        return std::nullopt;
    RegionPlacement placement = placementAfter(firstInside.block);
    placement.isTable = true;
    placement.readingOrder = *lowestInsideOrder;
    return placement;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
