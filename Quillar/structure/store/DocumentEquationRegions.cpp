#include "Quillar/structure/store/DocumentEquationRegions.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "Platform/graphics/Bitmap.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/ink/CropForeignInk.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/figures/EquationInkRegion.h"

namespace quillar::DocumentEquationRegions {

namespace {

using TextLine = EquationInkRegion::TextLine;

struct Target {
    std::size_t block = 0;
    std::optional<std::size_t> crop;
};

struct SpanTarget {
    std::size_t block = 0;
    std::size_t span = 0;
};

struct LineBox {
    std::size_t block = 0;
    std::size_t quad = 0;
    TextLine line;
};

struct GlyphBox {
    std::size_t block = 0;
    TextLine line;
};

struct Measurement {
    Target target;
    std::vector<TextLine> own;
    std::vector<TextLine> other;
    double spread = 1.5;
};

struct PageTargets {
    std::vector<Target> targets;
    std::vector<SpanTarget> spans;
};

bool isFinite(const Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.maxX()) && std::isfinite(r.minY()) && std::isfinite(r.maxY());
}

bool hasArea(const Rect& r) { return !r.isNull() && r.width() > 0 && r.height() > 0; }

Rect grown(const Rect& r, double dx, double dy) { return Rect(r.minX() - dx, r.minY() - dy, r.width() + 2 * dx, r.height() + 2 * dy); }

std::map<std::int64_t, PageTargets> targetsByPage(const DocumentAST& ast) {
    std::map<std::int64_t, PageTargets> pages;
    for (std::size_t b = 0; b < ast.blocks.size(); ++b) {
        const DocumentBlock& block = ast.blocks[b];
        if (block.kind == DocumentBlockKind::equation && !block.quads.empty())
            pages[block.quads.front().page].targets.push_back({b, std::nullopt});
        if (block.lineCrops)
            for (std::size_t c = 0; c < block.lineCrops->size(); ++c) {
                const auto& crop = (*block.lineCrops)[c];
                if (crop.verbatim != true) pages[crop.quad.page].targets.push_back({b, c});
            }
        for (std::size_t s : spansToMeasure(block)) pages[(*block.inlineMath)[s].quad.page].spans.push_back({b, s});
    }
    return pages;
}

std::int64_t insertedSpaceCount(const DocumentBlockLine& line) {
    return line.insertedSpaces ? static_cast<std::int64_t>(line.insertedSpaces->size()) : 0;
}

std::vector<LineBox> lineBoxes(const DocumentAST& ast, std::int64_t page, const platform::PDFPage& pdfPage) {
    std::vector<LineBox> boxes;
    std::optional<platform::PDFPageText> text;
    for (std::size_t b = 0; b < ast.blocks.size(); ++b) {
        const DocumentBlock& block = ast.blocks[b];
        if (block.kind == DocumentBlockKind::figure || block.kind == DocumentBlockKind::table) continue;
        for (std::size_t q = 0; q < block.quads.size(); ++q) {
            if (block.quads[q].page != page) continue;
            Rect rect = block.quads[q].rect();
            const DocumentBlockLine* line = q < block.lineMap.size() ? &block.lineMap[q] : nullptr;
            if (line && block.kind == DocumentBlockKind::equation) {
                const std::int64_t n = line->utf16Length - insertedSpaceCount(*line);
                if (line->pdfStartIndex >= 0 && n >= 1) {
                    if (!text) text = pdfPage.text();
                    Rect bounds = text->selectionBounds(static_cast<std::size_t>(line->pdfStartIndex),
                                                        static_cast<std::size_t>(line->pdfStartIndex + n - 1));
                    if (hasArea(bounds)) rect = bounds;
                }
            }
            const double fontSize = line && line->fontSize ? *line->fontSize : rect.height() / 1.2;
            boxes.push_back({b, q, {rect, fontSize}});
        }
    }
    return boxes;
}

std::vector<GlyphBox> glyphBoxes(const DocumentAST& ast, std::int64_t page) {
    std::vector<GlyphBox> boxes;
    for (std::size_t b = 0; b < ast.blocks.size(); ++b) {
        const DocumentBlock& block = ast.blocks[b];
        if (block.kind != DocumentBlockKind::equation || !block.droppedGlyphBoxes) continue;
        for (const auto& box : *block.droppedGlyphBoxes) {
            if (box.page != page) continue;
            Rect rect = box.rect();
            boxes.push_back({b, {rect, rect.height() / 1.2}});
        }
    }
    return boxes;
}

bool lineInsideRange(const DocumentBlock& block, std::size_t quad, std::int64_t start, std::int64_t end) {
    if (quad >= block.lineMap.size()) return false;
    const auto& line = block.lineMap[quad];
    return line.blockTextOffset >= start && line.blockTextOffset < end && line.blockTextOffset + line.utf16Length <= end;
}

Measurement measureTarget(const DocumentAST& ast, const Target& target, const std::vector<LineBox>& lines,
                          const std::vector<GlyphBox>& glyphs) {
    Measurement m{target, {}, {}, 1.5};
    std::vector<TextLine> foreignGlyphs;
    for (const auto& g : glyphs)
        if (g.block != target.block) foreignGlyphs.push_back(g.line);
    const DocumentBlock& block = ast.blocks[target.block];
    if (target.crop && block.lineCrops) {
        const auto& crop = (*block.lineCrops)[*target.crop];
        const std::int64_t start = crop.blockTextOffset, end = crop.blockTextOffset + crop.utf16Length;
        m.own.push_back({crop.quad.rect(), crop.fontSize});
        for (const auto& box : lines)
            if (box.block != target.block || !lineInsideRange(block, box.quad, start, end)) m.other.push_back(box.line);
        m.spread = 1.0;
    } else {
        for (const auto& box : lines) (box.block == target.block ? m.own : m.other).push_back(box.line);
        for (const auto& g : glyphs)
            if (g.block == target.block) m.own.push_back(g.line);
    }
    m.other.insert(m.other.end(), foreignGlyphs.begin(), foreignGlyphs.end());
    return m;
}

std::vector<Band> bandsOf(const DocumentAST& ast, const std::vector<Measurement>& measurements,
                          const std::vector<SpanTarget>& spans) {
    std::vector<Band> bands;
    for (const auto& m : measurements) {
        std::vector<TextLine> usable;
        for (const auto& line : m.own)
            if (line.rect.width() > 0 && line.rect.height() > 0 && line.fontSize > 0) usable.push_back(line);
        if (auto window = EquationInkRegion::searchArea(usable))
            bands.push_back({window->search.minY() - m.spread - 1, window->search.maxY() + m.spread + 1});
    }
    for (const auto& m : measurements) {
        if (!m.target.crop || m.own.empty()) continue;
        const TextLine& l = m.own.front();
        Rect r = grown(l.rect, 0, 0.3 * l.fontSize + 1);
        const double margin = std::max(0.0, l.fontSize);
        bands.push_back({r.minY() - margin - 1, r.maxY() + margin + 1});
    }
    for (const auto& s : spans) {
        const auto& span = (*ast.blocks[s.block].inlineMath)[s.span];
        Rect r = grown(span.quad.rect(), 1, 1);
        const double margin = std::max(0.0, span.fontSize);
        bands.push_back({r.minY() - margin - 1, r.maxY() + margin + 1});
    }
    return bands;
}

void recordMeasurement(const DocumentAST& ast, const Measurement& m, const PageInkMap& map, Measurements& out) {
    const DocumentBlock& block = ast.blocks[m.target.block];
    auto result = EquationInkRegion::compute(m.own, m.other, map, m.spread);
    if (!m.target.crop || m.own.empty()) {
        if (result.region) out.equationRegions[block.id] = *result.region;
        return;
    }
    const TextLine& l = m.own.front();
    const LineCropID key{block.id, static_cast<std::int64_t>(*m.target.crop)};
    Rect rect = l.rect;
    if (result.region) {
        rect = widenLineCrop(*result.region, l.rect, l.fontSize);
        out.lineCropRects[key] = rect;
    }
    auto pieces = CropForeignInk::paperRects(map, 0, 2, grown(rect, 1, 1), l.rect, rect.minX(), rect.maxX(), l.fontSize);
    if (!pieces.empty()) out.lineCropPaperRects[key] = std::move(pieces);
}

void measurePage(const DocumentAST& ast, std::int64_t page, const PageTargets& targets,
                 const platform::PDFPage& pdfPage, Measurements& out) {
    const auto lines = lineBoxes(ast, page, pdfPage);
    const auto glyphs = glyphBoxes(ast, page);
    std::vector<Measurement> measurements;
    for (const auto& target : targets.targets) measurements.push_back(measureTarget(ast, target, lines, glyphs));
    auto map = renderInkMap(pdfPage, bandsOf(ast, measurements, targets.spans));
    if (!map) return;
    for (const auto& m : measurements) recordMeasurement(ast, m, *map, out);
    for (const auto& s : targets.spans) {
        const DocumentBlock& block = ast.blocks[s.block];
        const auto& span = (*block.inlineMath)[s.span];
        Rect r = span.quad.rect();
        auto pieces = CropForeignInk::paperRects(*map, 1, 2, grown(r, 1, 1), r, r.minX(), r.maxX(), span.fontSize);
        if (!pieces.empty()) out.spanPaperRects[{block.id, static_cast<std::int64_t>(s.span)}] = std::move(pieces);
    }
}

std::vector<AnnotationPosition> roundedPositions(const std::vector<Rect>& rects, std::int64_t page) {
    std::vector<AnnotationPosition> out;
    for (const auto& r : rects)
        if (auto p = roundedPosition(r, page)) out.push_back(*p);
    return out;
}

// Most of a page is white paper: eight white pixels at a time are counted, or turned, at once.
constexpr std::uint64_t eightWhite = ~std::uint64_t{0};

std::array<std::uint64_t, 256> greyHistogram(const std::uint8_t* first, const std::uint8_t* last) {
    std::array<std::uint64_t, 256> histogram{};
    const std::uint8_t* p = first;
    for (; last - p >= 8; p += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, p, 8);
        if (eight == eightWhite) histogram[255] += 8;
        else
            for (int k = 0; k < 8; ++k) ++histogram[p[k]];
    }
    for (; p != last; ++p) ++histogram[*p];
    return histogram;
}

void classifyPixels(std::uint8_t* first, std::uint8_t* last, const std::array<std::uint8_t, 256>& table) {
    const std::uint64_t whiteTurnsInto = 0x0101010101010101ull * table[255];
    std::uint8_t* p = first;
    for (; last - p >= 8; p += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, p, 8);
        if (eight == eightWhite) std::memcpy(p, &whiteTurnsInto, 8);
        else
            for (int k = 0; k < 8; ++k) p[k] = table[p[k]];
    }
    for (; p != last; ++p) *p = table[*p];
}

// Turns the rows of `pixels` (`width` bytes each, the first of them map row `firstRow`) into ink and blank: rows
// in a range against the paper level of that range, every other row blank.
void classifyRows(std::vector<std::uint8_t>& pixels, std::int64_t width, std::int64_t firstRow,
                  const std::vector<RowRange>& ranges) {
    const auto rowBytes = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::int64_t>(rowBytes ? pixels.size() / rowBytes : 0);
    auto at = [&](std::int64_t row) {
        return pixels.data() + static_cast<std::size_t>(std::clamp<std::int64_t>(row - firstRow, 0, rows)) * rowBytes;
    };
    std::uint8_t* previousEnd = at(firstRow);
    for (const auto& range : ranges) {
        std::uint8_t* first = at(range.start);
        std::uint8_t* last = at(range.end);
        if (first > previousEnd) std::fill(previousEnd, first, 0);
        const auto table = inkLookupTable(backgroundLevel(greyHistogram(first, last)));
        classifyPixels(first, last, table);
        previousEnd = std::max(previousEnd, last);
    }
    std::fill(previousEnd, at(firstRow + rows), 0);
}

// White rows added above and below drawn rows [firstRow, firstRow + drawn rows) so that they reach from row
// `from` to row `to`.
void widenWithPaper(std::vector<std::uint8_t>& pixels, std::int64_t width, std::int64_t& firstRow, std::int64_t from,
                    std::int64_t to) {
    const auto rowBytes = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::int64_t>(rowBytes ? pixels.size() / rowBytes : 0);
    if (rows == 0) {
        firstRow = from;
        pixels.assign(static_cast<std::size_t>(to - from) * rowBytes, 255);
        return;
    }
    if (from < firstRow) {
        pixels.insert(pixels.begin(), static_cast<std::size_t>(firstRow - from) * rowBytes, 255);
        firstRow = from;
    }
    const std::int64_t end = firstRow + static_cast<std::int64_t>(pixels.size() / rowBytes);
    if (to > end) pixels.insert(pixels.end(), static_cast<std::size_t>(to - end) * rowBytes, 255);
}

}  // namespace

bool Measurements::empty() const {
    return equationRegions.empty() && lineCropRects.empty() && lineCropPaperRects.empty() && spanPaperRects.empty();
}

std::vector<std::size_t> spansToMeasure(const DocumentBlock& block) {
    std::vector<std::size_t> out;
    if (!block.inlineMath) return out;
    for (std::size_t s = 0; s < block.inlineMath->size(); ++s) {
        const auto& span = (*block.inlineMath)[s];
        if (span.suppressed) continue;
        bool insideCrop = false;
        if (block.lineCrops)
            for (const auto& crop : *block.lineCrops)
                if (crop.blockTextOffset <= span.blockTextOffset &&
                    span.blockTextOffset + span.utf16Length <= crop.blockTextOffset + crop.utf16Length) {
                    insideCrop = true;
                    break;
                }
        if (!insideCrop) out.push_back(s);
    }
    return out;
}

std::vector<RowRange> inkRowRanges(const std::vector<Band>& bands, const Rect& box, double scale, std::int64_t height) {
    std::vector<RowRange> ranges;
    for (const auto& band : bands) {
        if (!std::isfinite(band.minY) || !std::isfinite(band.maxY)) continue;
        const double top = std::ceil(scale * (band.maxY - box.minY()));
        const double bottom = std::floor(scale * (band.minY - box.minY()));
        if (!std::isfinite(top) || !std::isfinite(bottom)) continue;
        const std::int64_t start = std::clamp<std::int64_t>(height - clampedInteger(top), 0, height);
        const std::int64_t end = std::clamp<std::int64_t>(height - clampedInteger(bottom), 0, height);
        if (start < end) ranges.push_back({start, end});
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const RowRange& a, const RowRange& b) { return std::tie(a.start, a.end) < std::tie(b.start, b.end); });
    std::vector<RowRange> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.start <= merged.back().end) merged.back().end = std::max(merged.back().end, range.end);
        else merged.push_back(range);
    }
    return merged;
}

int backgroundLevel(const std::array<std::uint64_t, 256>& histogram) {
    int level = 255;
    for (int v = 254; v >= 0; --v)
        if (histogram[static_cast<std::size_t>(v)] > histogram[static_cast<std::size_t>(level)]) level = v;
    return level;
}

std::array<std::uint8_t, 256> inkLookupTable(int b) {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        const bool ink = b >= 128 ? 255 * v < 200 * b : 255 * (v - b) > 55 * (255 - b);
        table[static_cast<std::size_t>(v)] = ink ? 1 : 0;
    }
    return table;
}

Rect widenLineCrop(const Rect& region, const Rect& line, double s) {
    const double m = 0.3 * s;
    const double top = region.maxY() <= line.maxY() + m ? std::max(region.maxY(), line.maxY()) : line.maxY();
    const double bottom = region.minY() >= line.minY() - m ? std::min(region.minY(), line.minY()) : line.minY();
    const double left = region.minX() >= line.minX() - s ? std::min(region.minX(), line.minX()) : line.minX();
    const double right = region.maxX() <= line.maxX() + s ? std::max(region.maxX(), line.maxX()) : line.maxX();
    if (top > bottom && left < right) return Rect(left, bottom, right - left, top - bottom);
    return line;
}

std::optional<AnnotationPosition> roundedPosition(const Rect& rect, std::int64_t page) {
    if (rect.isNull() || !isFinite(rect)) return std::nullopt;
    auto hundredths = [](double v) { return std::round(100 * v) / 100; };
    AnnotationPosition p;
    p.topLeft = {hundredths(rect.minX()), hundredths(rect.maxY())};
    p.bottomRight = {hundredths(rect.maxX()), hundredths(rect.minY())};
    p.page = page;
    if (!std::isfinite(p.topLeft.x) || !std::isfinite(p.topLeft.y) || !std::isfinite(p.bottomRight.x) ||
        !std::isfinite(p.bottomRight.y))
        return std::nullopt;
    return p;
}

std::optional<PageInkMap> renderInkMap(const platform::PDFPage& page, const std::vector<Band>& bands) {
    const Rect box = page.mediaBox();
    if (page.rotation() % 360 != 0 || box.isNull() || !(box.width() > 1) || !(box.height() > 1)) return std::nullopt;
    const double scale = std::min(std::sqrt(8000000.0 / (box.width() * box.height())), 2.0);
    auto width = platform::Bitmap::side(box.width() * scale);
    auto height = platform::Bitmap::side(box.height() * scale);
    if (!width || !height) return std::nullopt;
    const auto ranges = inkRowRanges(bands, box, scale, *height);
    std::vector<Rect> clips;
    for (const auto& band : bands)
        if (std::isfinite(band.minY) && std::isfinite(band.maxY) && band.maxY > band.minY)
            clips.emplace_back(box.minX(), band.minY, box.width(), band.maxY - band.minY);
    // Only the rows from the first band to the last are drawn and kept; the map reads every other row as blank.
    std::vector<std::uint8_t> pixels;
    std::int64_t firstRow = 0;
    if (!clips.empty()) {
        auto drawn = page.renderGreyRows(scale, *width, *height, clips);
        if (!drawn) return std::nullopt;
        pixels = std::move(drawn->rows.pixels);
        firstRow = drawn->firstRow;
    }
    if (!ranges.empty()) widenWithPaper(pixels, *width, firstRow, ranges.front().start, ranges.back().end);
    classifyRows(pixels, *width, firstRow, ranges);
    PageInkMap map;
    map.width = *width;
    map.height = *height;
    map.scale = scale;
    map.box = box;
    map.firstRow = firstRow;
    map.ink = std::move(pixels);
    return map;
}

Measurements measureRenderedCrops(const DocumentAST& ast, const platform::PDFDocument& document) {
    Measurements out;
    const auto pages = targetsByPage(ast);
    if (pages.empty()) return out;
    const auto pageCount = static_cast<std::int64_t>(document.pageCount());
    for (const auto& [page, targets] : pages) {
        if (page < 1 || page > pageCount) continue;
        measurePage(ast, page, targets, document.page(static_cast<std::size_t>(page - 1)), out);
    }
    return out;
}

DocumentAST applyRenderedCrops(const DocumentAST& ast, const platform::PDFDocument& document) {
    const Measurements measured = measureRenderedCrops(ast, document);
    if (measured.empty()) return ast;
    DocumentAST out = ast;
    for (auto& block : out.blocks) {
        if (block.kind == DocumentBlockKind::equation && !block.quads.empty())
            if (auto region = measured.equationRegions.find(block.id); region != measured.equationRegions.end())
                if (auto p = roundedPosition(region->second, std::max<std::int64_t>(1, block.quads.front().page)))
                    block.cropRegion = *p;
        if (block.inlineMath)
            for (std::size_t j = 0; j < block.inlineMath->size(); ++j) {
                auto& span = (*block.inlineMath)[j];
                auto found = measured.spanPaperRects.find({block.id, static_cast<std::int64_t>(j)});
                if (found == measured.spanPaperRects.end() || found->second.empty()) continue;
                span.paperRects = roundedPositions(found->second, std::max<std::int64_t>(1, span.quad.page));
            }
        if (block.lineCrops)
            for (std::size_t j = 0; j < block.lineCrops->size(); ++j) {
                auto& crop = (*block.lineCrops)[j];
                const LineCropID key{block.id, static_cast<std::int64_t>(j)};
                const std::int64_t page = std::max<std::int64_t>(1, crop.quad.page);
                if (auto rect = measured.lineCropRects.find(key); rect != measured.lineCropRects.end())
                    if (auto p = roundedPosition(rect->second, page)) crop.quad = *p;
                auto paper = measured.lineCropPaperRects.find(key);
                if (paper != measured.lineCropPaperRects.end() && !paper->second.empty())
                    crop.paperRects = roundedPositions(paper->second, page);
            }
    }
    return out;
}

}  // namespace quillar::DocumentEquationRegions
