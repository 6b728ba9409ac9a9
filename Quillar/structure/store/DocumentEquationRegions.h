#pragma once
// Rectangles of display equations, line crops and inline-math spans measured on the rendered page: horizontal bands
// around the targets are drawn in grey, every pixel is classed as ink or paper against its band's own background,
// and the ink-region finder and the foreign-ink cutter give the crops. Runs at the end of every fresh build.
#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/figures/PageInkMap.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::platform {
class PDFDocument;
class PDFPage;
}  // namespace quillar::platform

namespace quillar::DocumentEquationRegions {

// A line crop (or an inline-math span) of a block: the block's id and the crop's (or span's) index.
struct LineCropID {
    std::string blockID;
    std::int64_t index = 0;
    auto operator<=>(const LineCropID&) const = default;
};

// Rows of the page between two heights, in page space.
struct Band {
    double minY = 0;
    double maxY = 0;
};

// Pixel rows [start, end) of an ink map.
struct RowRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool operator==(const RowRange&) const = default;
};

struct Measurements {
    std::map<std::string, Rect> equationRegions;
    std::map<LineCropID, Rect> lineCropRects;
    std::map<LineCropID, std::vector<Rect>> lineCropPaperRects;
    std::map<LineCropID, std::vector<Rect>> spanPaperRects;
    bool empty() const;
};

// The AST with the measured rectangles written in; unchanged when nothing could be measured.
DocumentAST applyRenderedCrops(const DocumentAST& ast, const platform::PDFDocument& document);
Measurements measureRenderedCrops(const DocumentAST& ast, const platform::PDFDocument& document);

// The ink map of the page's media box with only the band rows drawn and classified; none for a rotated page, a box
// of a point or less, or a page that cannot be drawn.
std::optional<PageInkMap> renderInkMap(const platform::PDFPage& page, const std::vector<Band>& bands);
// The pixel rows of the bands on a map `height` rows high at `scale` pixels per point over `box`, sorted and merged;
// bands with a non-finite edge are passed over.
std::vector<RowRange> inkRowRanges(const std::vector<Band>& bands, const Rect& box, double scale, std::int64_t height);
// The most frequent grey level; among equal counts the lightest.
int backgroundLevel(const std::array<std::uint64_t, 256>& histogram);
// 1 for the grey levels that count as ink on paper of the given level, else 0.
std::array<std::uint8_t, 256> inkLookupTable(int background);
// The line's rectangle reaching out to the found region where the region stays close to the line.
Rect widenLineCrop(const Rect& region, const Rect& line, double fontSize);
// The block's inline-math spans that are measured on their own: not suppressed and not inside a line crop.
std::vector<std::size_t> spansToMeasure(const DocumentBlock& block);
// The rectangle with every coordinate rounded to hundredths (halves away from zero); none when not finite.
std::optional<AnnotationPosition> roundedPosition(const Rect& rect, std::int64_t page);

}  // namespace quillar::DocumentEquationRegions
