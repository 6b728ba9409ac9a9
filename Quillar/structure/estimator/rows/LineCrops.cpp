#include "Quillar/structure/estimator/rows/LineCrops.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/lines/ScriptRuns.h"
#include "Quillar/structure/estimator/lines/StackedScripts.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool isWhiteUnit(std::u16string_view text, std::int64_t p) {
    return p >= 0 && std::size_t(p) < text.size() && !isSurrogate(text[std::size_t(p)]) &&
           isWhitespaceOrNewlineScalar(text[std::size_t(p)]);
}

bool isLetterUnit16(std::u16string_view text, std::int64_t p) {
    if (p < 0 || std::size_t(p) >= text.size() || isSurrogate(text[std::size_t(p)])) return false;
    auto category = u_charType(UChar32(text[std::size_t(p)]));
    return category == U_UPPERCASE_LETTER || category == U_LOWERCASE_LETTER || category == U_TITLECASE_LETTER ||
           category == U_MODIFIER_LETTER || category == U_OTHER_LETTER;
}

bool isSmall(const Line& line, double body) {
    return body > 0 && line.fontSize > 0 && line.fontSize <= 0.75 * body && wordTokenCount(line.text) == 0;
}

Rect lineRect(const Line& line) { return line.quad.rect(); }

Point unitPoint(const UnitGeometry& unit) { return {(unit.x0 + unit.x1) / 2, unit.y}; }

bool rangesMeet(std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) { return a0 < b1 && b0 < a1; }

struct MathBox {
    std::int64_t pageTag = 0;
    Rect box;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool tight = false;
};

std::vector<MathBox> mathBoxes(const InlineMathSpans& spans) {
    std::vector<MathBox> boxes;
    if (!spans) return boxes;
    for (const auto& span : *spans) {
        if (span.suppressed) continue;
        Rect rect = span.quad.rect();
        boxes.push_back({span.quad.page, rect.insetBy(-1, -1), span.blockTextOffset,
                         span.blockTextOffset + span.utf16Length, rect.height() <= 1.5 * span.fontSize});
    }
    return boxes;
}

bool onlyGlyphsInBox(const BlockRange& range, const MathBox& m, std::int64_t pageTag, const BlockText& block) {
    for (std::int64_t p = range.start; p < range.end(); ++p) {
        if (isWhiteUnit(block.joined.text, p)) continue;
        if (!block.positions.isGlyph(p, pageTag) || !m.box.contains(unitPoint(block.positions.units[std::size_t(p)])))
            return false;
    }
    return true;
}

bool boxHoldsNoForeignGlyph(const MathBox& m, std::int64_t pageTag, const BlockText& block) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        if (block.lines[i].pageIndex + 1 != pageTag || !lineRect(block.lines[i]).intersects(m.box)) continue;
        for (std::int64_t p = block.lineStart(i); p < block.lineStart(i) + block.lineLength(i); ++p) {
            if (p >= m.start && p < m.end) continue;
            if (isWhiteUnit(block.joined.text, p) || !block.positions.isGlyph(p, pageTag)) continue;
            if (m.box.contains(unitPoint(block.positions.units[std::size_t(p)]))) return false;
        }
    }
    return true;
}

bool isAbsorbed(const BlockRange& range, const std::vector<MathBox>& boxes, std::int64_t pageTag,
                const BlockText& block) {
    if (boxes.empty() || range.length < 1) return false;
    if (range.end() > std::int64_t(block.positions.size()) || range.end() > block.textLength()) return false;
    for (const auto& m : boxes) {
        if (!m.tight || m.pageTag != pageTag || range.start < m.start || range.end() > m.end) continue;
        if (onlyGlyphsInBox(range, m, pageTag, block) && boxHoldsNoForeignGlyph(m, pageTag, block)) return true;
    }
    return false;
}

bool inMathBoxOfPage(Point point, const std::vector<MathBox>& boxes, std::int64_t pageTag) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const MathBox& m) { return m.pageTag == pageTag && m.box.contains(point); });
}

Rect droppedGlyphBox(const DroppedGlyph& glyph, const Rect& cropBox) {
    const double x = glyph.middle.x - 0.5 * glyph.advance;
    if (!cropBox.isNull() && glyph.middle.y >= cropBox.minY() && glyph.middle.y <= cropBox.maxY())
        return Rect(x, cropBox.minY(), glyph.advance, cropBox.height());
    double under = 0, over = 0;
    if (glyph.below > glyph.above) {
        under = std::min(glyph.below, 1.0);
    } else {
        under = std::min(glyph.below, 0.3);
        over = std::min(glyph.above, 0.9);
    }
    return Rect(x, glyph.middle.y - glyph.size * under, glyph.advance, glyph.size * (under + over));
}

Rect lineBand(const Line& line) {
    Rect rect = lineRect(line);
    if (!line.baseline || !(line.fontSize > 0)) return rect;
    const double top = std::min(rect.maxY(), *line.baseline + 0.9 * line.fontSize);
    const double bottom = std::max(rect.minY(), *line.baseline - 0.3 * line.fontSize);
    return top > bottom ? Rect(rect.minX(), bottom, rect.width(), top - bottom) : rect;
}

// The end of the row group that starts at line a.
std::size_t rowGroupEnd(std::size_t a, const std::vector<Line>& lines) {
    const Line& head = lines[a];
    std::size_t b = a + 1;
    for (; b < lines.size(); ++b) {
        const Line& line = lines[b];
        const bool sameRow = line.pageIndex == head.pageIndex && head.baseline && line.baseline && head.fontSize > 0 &&
                             line.left() > head.left() &&
                             std::abs(*line.baseline - *head.baseline) <= 0.1 * head.fontSize;
        if (!line.isInlineTail && !sameRow) break;
    }
    return b;
}

bool hasReasonToCrop(const BlockText& block) {
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        if (!line.droppedGlyphs.empty() || !line.units.empty()) return true;
        const std::int64_t pieces =
            detachedPieceCount(line, block.bodySize) - (isRaisedMarkerLine(i, block.lines, block.bodySize) ? 1 : 0);
        if (pieces >= 1) return true;
    }
    return false;
}

}  // namespace

BlockText::BlockText(const std::vector<Line>& blockLines, const HyphenVocabulary& vocabulary)
    : lines(blockLines),
      joined(joinBlockLines(blockLines, vocabulary, true)),
      positions(positionUnits(blockLines, joined)),
      bodySize(bodyFontSize(blockLines)) {}

std::int64_t detachedPieceCount(const Line& line, double bodySize) {
    std::int64_t count = isSmall(line, bodySize) ? 1 : 0;
    if (line.scriptRuns)
        for (const auto& run : *line.scriptRuns) count += run.isAttached ? 0 : 1;
    return count;
}

bool isRaisedMarkerLine(std::size_t index, const std::vector<Line>& lines, double bodySize) {
    if (index < 1 || index >= lines.size() || !(bodySize > 0)) return false;
    const Line &line = lines[index], &previous = lines[index - 1];
    if (!isSmall(line, bodySize) || previous.pageIndex != line.pageIndex || isSmall(previous, bodySize)) return false;
    if (line.text.size() > 6) return false;
    for (const auto& range : characterRanges(line.text))
        if (!footnoteMarkCharacters().contains(std::u16string_view(line.text).substr(range.location, range.length)))
            return false;
    if (std::abs(line.left() - previous.right()) > line.fontSize) return false;
    if (wordTokenCount(previous.text) < 1) return false;
    if (previous.scriptRuns)
        for (const auto& run : *previous.scriptRuns)
            if (run.textOffset + run.utf16Length >= std::int64_t(previous.text.size())) return false;
    auto characters = characterRanges(previous.text);
    if (characters.empty()) return false;
    const auto last = std::u16string_view(previous.text).substr(characters.back().location, characters.back().length);
    const char32_t first = scalars(last).front();
    const auto category = u_charType(UChar32(first));
    const bool fitting = isLetterCharacter(last) || category == U_END_PUNCTUATION || category == U_FINAL_PUNCTUATION ||
                         std::u16string_view(u".,;:!?\"'").find(last) != std::u16string_view::npos;
    if (!fitting) return false;
    if (line.baseline && previous.baseline) {
        const double rise = *line.baseline - *previous.baseline;
        return rise >= 0.12 * previous.fontSize && rise <= 0.5 * previous.fontSize;
    }
    const Rect mine = lineRect(line), theirs = lineRect(previous);
    return mine.midY() > theirs.midY() && mine.minY() < theirs.maxY();
}

std::vector<BlockRange> detachedRanges(std::size_t index, const BlockText& block) {
    std::vector<BlockRange> ranges;
    const Line& line = block.lines[index];
    const std::int64_t start = block.lineStart(index), length = block.lineLength(index);
    if (line.scriptRuns)
        for (const auto& run : *line.scriptRuns)
            if (!run.isAttached)
                ranges.push_back({start + run.textOffset,
                                  std::min(std::max<std::int64_t>(length - run.textOffset, 0), run.utf16Length)});
    if (isSmall(line, block.bodySize) && !isRaisedMarkerLine(index, block.lines, block.bodySize))
        ranges.push_back({start, length});
    return ranges;
}

std::optional<std::size_t> lineContaining(std::int64_t position, const BlockText& block) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < block.lines.size(); ++i)
        if (position >= block.lineStart(i) && position < block.lineStart(i) + block.lineLength(i)) found = i;
    return found;
}

bool isPlainTextRange(std::int64_t start, std::int64_t end, std::int64_t pageTag, const BlockText& block,
                      const InlineMathSpans& spans) {
    if (start >= end) return false;
    const std::u16string_view text = block.joined.text;
    std::optional<double> minX, maxX;
    for (std::int64_t p = start; p < end; ++p) {
        if (isWhiteUnit(text, p)) continue;
        if (!block.positions.isGlyph(p, pageTag)) return false;
        const auto& unit = block.positions.units[std::size_t(p)];
        if (unit.face != FaceClass::text && unit.face != FaceClass::italic) return false;
        if (!isLetterUnit16(text, p) && text[std::size_t(p)] != u'-') return false;
        minX = std::min(minX.value_or(unit.x0), unit.x0);
        maxX = std::max(maxX.value_or(unit.x1), unit.x1);
    }
    if (spans)
        for (const auto& span : *spans)
            if (span.utf16Length > 0 &&
                rangesMeet(span.blockTextOffset, span.blockTextOffset + span.utf16Length, start, end))
                return false;
    if (!minX) return false;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        const std::int64_t lineStart = block.lineStart(i), lineEnd = lineStart + block.lineLength(i);
        if (line.pageIndex + 1 != pageTag || lineStart == lineEnd || !rangesMeet(lineStart, lineEnd, start, end))
            continue;
        for (const auto& glyph : line.droppedGlyphs)
            if (glyph.middle.x >= *minX - 0.5 && glyph.middle.x <= *maxX + 0.5) return false;
        for (const auto& range : detachedRanges(i, block))
            if (range.length > 0 && rangesMeet(range.start, range.end(), start, end)) return false;
    }
    return true;
}

std::vector<DocumentLineCrop> trimCropsAtWordFragments(std::vector<DocumentLineCrop> crops, const BlockText& block,
                                                       const InlineMathSpans& spans) {
    const std::u16string_view text = block.joined.text;
    if (block.positions.size() != text.size()) return crops;
    const std::vector<DocumentLineCrop> original = crops;
    auto someCropEndsAt = [&](std::int64_t p) {
        return std::any_of(original.begin(), original.end(),
                           [&](const DocumentLineCrop& c) { return c.blockTextOffset + c.utf16Length == p; });
    };
    auto someCropStartsAt = [&](std::int64_t p) {
        return std::any_of(original.begin(), original.end(),
                           [&](const DocumentLineCrop& c) { return c.blockTextOffset == p; });
    };
    const auto& units = block.positions.units;
    for (auto& crop : crops) {
        std::int64_t s = crop.blockTextOffset, e = s + crop.utf16Length;
        const std::int64_t pageTag = crop.quad.page;
        Rect box = crop.quad.rect();
        const std::int64_t originalStart = s, originalEnd = e;

        const bool startsInWord = isLetterUnit16(text, s) && s > 0 &&
                                  (isLetterUnit16(text, s - 1) || (text[std::size_t(s - 1)] == u'-' && isLetterUnit16(text, s - 2)));
        if (startsInWord && !someCropEndsAt(s)) {
            std::int64_t w = s;
            while (w < e && !isWhiteUnit(text, w)) ++w;
            std::int64_t n = w;
            while (n < e && isWhiteUnit(text, n)) ++n;
            if (w < e && n < e && w > s && isPlainTextRange(s, n, pageTag, block, spans) &&
                block.positions.isGlyph(n, pageTag)) {
                auto containing = lineContaining(n, block);
                std::optional<double> lastX1;
                for (std::int64_t p = s; p < w; ++p)
                    if (units[std::size_t(p)].size > 0) lastX1 = units[std::size_t(p)].x1;
                const double x0 = units[std::size_t(n)].x0;
                if (containing && block.lines[*containing].pageIndex + 1 == pageTag && lastX1 && *lastX1 <= x0 &&
                    box.minX() < x0 && x0 < box.maxX()) {
                    s = n;
                    box = Rect(x0, box.minY(), box.maxX() - x0, box.height());
                }
            }
        }

        const bool endsInWord = e < std::int64_t(text.size()) && isLetterUnit16(text, e) && isLetterUnit16(text, e - 1);
        if (endsInWord && !someCropStartsAt(e)) {
            std::int64_t lastWhite = -1;
            for (std::int64_t p = e - 1; p >= s && lastWhite < 0; --p)
                if (isWhiteUnit(text, p)) lastWhite = p;
            const std::int64_t f = lastWhite < 0 ? s : lastWhite + 1;
            std::int64_t t = lastWhite < 0 ? s : lastWhite;
            while (t > s && isWhiteUnit(text, t - 1)) --t;
            if (f > s && t > s && isPlainTextRange(t, e, pageTag, block, spans) &&
                block.positions.isGlyph(t - 1, pageTag)) {
                std::optional<double> firstX0;
                for (std::int64_t p = f; p < e && !firstX0; ++p)
                    if (units[std::size_t(p)].size > 0) firstX0 = units[std::size_t(p)].x0;
                const double x1 = units[std::size_t(t - 1)].x1;
                if (firstX0 && *firstX0 >= x1 && box.minX() < x1 && x1 < box.maxX()) {
                    e = t;
                    box = Rect(box.minX(), box.minY(), x1 - box.minX(), box.height());
                }
            }
        }

        if ((s != originalStart || e != originalEnd) && e > s) {
            crop.blockTextOffset = s;
            crop.utf16Length = e - s;
            crop.quad = roundedQuadOnPage(box, std::max<std::int64_t>(pageTag - 1, 0) + 1);
        }
    }
    return crops;
}

LineCropList lineCrops(const BlockText& block, const InlineMathSpans& spans) {
    const auto& lines = block.lines;
    if (lines.empty() || !hasReasonToCrop(block)) return std::nullopt;
    const double body = block.bodySize;
    const auto boxes = mathBoxes(spans);

    std::vector<DocumentLineCrop> crops;
    for (std::size_t a = 0; a < lines.size();) {
        const std::size_t groupEnd = rowGroupEnd(a, lines);
        const Line& head = lines[a];
        const std::int64_t pageTag = head.pageIndex + 1;
        std::vector<std::size_t> counted;
        for (std::size_t k = a; k < groupEnd; ++k)
            if (lines[k].pageIndex == head.pageIndex) counted.push_back(k);

        Rect cropBox = Rect::null();
        std::int64_t detached = 0, dropped = 0;
        for (std::size_t k : counted) {
            cropBox = cropBox.united(lineBand(lines[k]));
            std::int64_t absorbed = 0;
            for (const auto& range : detachedRanges(k, block))
                if (isAbsorbed(range, boxes, pageTag, block)) ++absorbed;
            detached += detachedPieceCount(lines[k], body) - (isRaisedMarkerLine(k, lines, body) ? 1 : 0) - absorbed;
        }
        for (std::size_t k : counted) {
            for (const auto& glyph : lines[k].droppedGlyphs) {
                if (inMathBoxOfPage(glyph.middle, boxes, pageTag)) continue;
                ++dropped;
                cropBox = cropBox.united(droppedGlyphBox(glyph, cropBox));
            }
        }
        std::vector<const Line*> others;
        for (std::size_t k : counted)
            if (k != a) others.push_back(&lines[k]);
        const StackedScripts stacked = measureStackedScripts(head, others, false);
        for (const auto& rect : stacked.boxes) cropBox = cropBox.united(rect);

        const std::int64_t start = block.lineStart(a);
        const std::int64_t end = block.lineStart(groupEnd - 1) + block.lineLength(groupEnd - 1);
        if (dropped + detached + stacked.count >= 1 && end > start && !cropBox.isNull()) {
            DocumentLineCrop crop;
            crop.blockTextOffset = start;
            crop.utf16Length = end - start;
            crop.quad = roundedQuadOnPage(cropBox, pageTag);
            crop.fontSize = body > 0 ? body : head.fontSize;
            crop.droppedGlyphs = dropped;
            if (detached >= 1) crop.detachedScripts = detached;
            if (stacked.count >= 1) crop.stacked = stacked.count;
            crops.push_back(std::move(crop));
        }
        a = groupEnd;
    }
    if (crops.empty()) return std::nullopt;
    return trimCropsAtWordFragments(std::move(crops), block, spans);
}

}  // namespace quillar::DocumentStructureEstimator
