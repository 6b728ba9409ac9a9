#include "Quillar/annotations/HighlightBands.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

struct OpenBand {
    Rect rect;
    std::vector<std::size_t> indices;
    std::size_t smallestIndex = 0;
};

double verticalOverlap(const Rect& a, const Rect& b) {
    return std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
}

bool isWesternPunctuation(char32_t c) {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
           (c >= 0x7B && c <= 0x7E) || (c >= 0xA1 && c <= 0xBF) || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x2030 && c <= 0x205E);
}

bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }

bool needsSpace(char32_t before, char32_t after) {
    if (isWhiteSpace(before) || isWhiteSpace(after)) return false;
    const bool cjkBefore = CJKText::isCJK(before), cjkAfter = CJKText::isCJK(after);
    if (cjkBefore && cjkAfter) return false;
    if ((cjkBefore && isWesternPunctuation(after)) || (cjkAfter && isWesternPunctuation(before))) return false;
    return true;
}

}  // namespace

std::vector<HighlightBands::Band> HighlightBands::bands(const std::vector<Piece>& pieces) {
    // Rows: a piece joins the first row it overlaps by at least half the smaller height.
    std::vector<std::pair<Rect, std::vector<std::size_t>>> rows;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Rect& r = pieces[i].rect;
        bool joined = false;
        for (auto& [rowRect, indices] : rows) {
            const double overlap = verticalOverlap(rowRect, r);
            if (overlap > 0 && overlap >= 0.5 * std::min(rowRect.height(), r.height())) {
                indices.push_back(i);
                rowRect = rowRect.united(r);
                joined = true;
                break;
            }
        }
        if (!joined) rows.push_back({r, {i}});
    }

    std::vector<OpenBand> closed;
    for (auto& [rowRect, indices] : rows) {
        std::stable_sort(indices.begin(), indices.end(),
                         [&](std::size_t a, std::size_t b) { return pieces[a].rect.minX() < pieces[b].rect.minX(); });
        std::optional<OpenBand> open;
        for (const std::size_t i : indices) {
            const Rect& r = pieces[i].rect;
            if (open) {
                const double gap = r.minX() - open->rect.maxX();
                const double limit = std::max(open->rect.height(), r.height());
                if (gap <= limit) {
                    open->rect = open->rect.united(r);
                    open->indices.push_back(i);
                    open->smallestIndex = std::min(open->smallestIndex, i);
                    continue;
                }
                closed.push_back(std::move(*open));
            }
            open = OpenBand{r, {i}, i};
        }
        if (open) closed.push_back(std::move(*open));
    }
    std::stable_sort(closed.begin(), closed.end(),
                     [](const OpenBand& a, const OpenBand& b) { return a.smallestIndex < b.smallestIndex; });

    std::vector<Band> result;
    result.reserve(closed.size());
    for (const auto& band : closed) {
        std::vector<std::pair<std::string, std::optional<GlyphBoxes>>> parts;
        for (const std::size_t i : band.indices) parts.emplace_back(pieces[i].text, pieces[i].glyphBoxes);
        auto joined = joinPieces(parts);
        result.push_back(Band{band.rect, std::move(joined.text), static_cast<std::int64_t>(band.indices.size()),
                              std::move(joined.glyphBoxes)});
    }
    return result;
}

HighlightBands::Joined HighlightBands::joinPieces(
    const std::vector<std::pair<std::string, std::optional<GlyphBoxes>>>& pieces) {
    std::u16string text;
    std::optional<GlyphBoxes> boxes = GlyphBoxes{};
    std::optional<char32_t> last;
    for (const auto& [pieceText, pieceBoxes] : pieces) {
        if (pieceText.empty()) continue;
        const std::u16string piece16 = utf16(pieceText);
        const auto pieceScalars = scalars(piece16);
        const bool space = last && !pieceScalars.empty() && needsSpace(*last, pieceScalars.front());
        if (space) text.push_back(u' ');
        text += piece16;
        if (!pieceScalars.empty()) last = pieceScalars.back();
        if (boxes) {
            if (pieceBoxes && pieceBoxes->size() == pieceScalars.size()) {
                if (space) boxes->push_back(std::nullopt);
                boxes->insert(boxes->end(), pieceBoxes->begin(), pieceBoxes->end());
            } else {
                boxes.reset();
            }
        }
    }
    if (text.empty()) boxes.reset();
    return Joined{utf8(text), std::move(boxes)};
}

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

bool captureRectRoundTrips(std::int64_t pageIndex, const Rect& rect, double tolerance) {
    if (pageIndex < 0) return false;  // page number index + 1 would be below 1
    const double x0 = rect.origin.x, y0 = rect.origin.y, x1 = x0 + rect.size.width, y1 = y0 + rect.size.height;
    const double minX = std::min(x0, x1), maxX = std::max(x0, x1), minY = std::min(y0, y1), maxY = std::max(y0, y1);
    const double width = maxX - minX, height = maxY - minY;
    const double rx0 = roundedToHundredths(minX), rx1 = roundedToHundredths(maxX);
    const double ry0 = roundedToHundredths(minY), ry1 = roundedToHundredths(maxY);
    const double x = std::min(rx0, rx1), y = std::min(ry0, ry1);
    const double w = std::max(rx0, rx1) - x, h = std::max(ry0, ry1) - y;
    // A NaN difference compares false, so a non-finite bound fails here.
    return std::abs(x - minX) < tolerance && std::abs(y - minY) < tolerance && std::abs(w - width) < tolerance &&
           std::abs(h - height) < tolerance;
}

}  // namespace quillar
