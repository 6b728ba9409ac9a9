#include "Quillar/structure/estimator/rows/InlineMathSpans.h"

#include <algorithm>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr int maximumRefinementRounds = 4;

bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

bool isWhiteAt(std::u16string_view text, std::int64_t p) {
    return p >= 0 && std::size_t(p) < text.size() && !isSurrogate(text[std::size_t(p)]) &&
           isWhitespaceOrNewlineScalar(text[std::size_t(p)]);
}

std::int64_t spanEnd(const DocumentInlineMathSpan& span) { return span.blockTextOffset + span.utf16Length; }

void sortByOffset(std::vector<DocumentInlineMathSpan>& spans) {
    stableSort(spans, [](const DocumentInlineMathSpan& a, const DocumentInlineMathSpan& b) {
        return a.blockTextOffset < b.blockTextOffset;
    });
}

Point growthPoint(const UnitGeometry& unit) { return {(unit.x0 + unit.x1) / 2, unit.y + 0.1 * unit.size}; }

bool isAccentMark(char16_t unit) {
    switch (unit) {
    case 0x0060: case 0x00A8: case 0x00AF: case 0x00B4: case 0x02C6: case 0x02C7: case 0x02D8: case 0x02D9:
    case 0x02DA: case 0x02DC: case 0x02DD:
        return true;
    default:
        return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x20D0 && unit <= 0x20F0);
    }
}

// The next candidate from `from` going by `step`: over at most two white-space characters, inside [low, high).
std::optional<std::int64_t> nextCandidate(std::int64_t from, int step, std::int64_t low, std::int64_t high,
                                          std::u16string_view text) {
    std::int64_t c = from;
    for (int skipped = 0;; ++skipped) {
        if (c < low || c >= high) return std::nullopt;
        if (!isWhiteAt(text, c)) return c;
        if (skipped == 2) return std::nullopt;
        c += step;
    }
}

DocumentInlineMathSpan grownSpan(const DocumentInlineMathSpan& span, std::int64_t leftLimit, std::int64_t rightLimit,
                                 const BlockText& block) {
    const auto& positions = block.positions;
    const std::u16string_view text = block.joined.text;
    const std::int64_t page = span.quad.page;
    Rect box = span.quad.rect();
    std::int64_t start = span.blockTextOffset, end = spanEnd(span);
    auto joins = [&](std::int64_t c) {
        if (!positions.isGlyph(c, page)) return false;
        const auto& unit = positions.units[std::size_t(c)];
        if (!box.insetBy(-1, -1).contains(growthPoint(unit))) return false;
        box = box.united(Rect(unit.x0, box.minY(), unit.x1 - unit.x0, box.height()));
        return true;
    };
    while (auto c = nextCandidate(start - 1, -1, leftLimit, start, text)) {
        if (!joins(*c)) break;
        start = *c;
    }
    while (auto c = nextCandidate(end, +1, end, rightLimit, text)) {
        if (!joins(*c)) break;
        end = *c + 1;
    }
    if (start == span.blockTextOffset && end == spanEnd(span)) return span;
    DocumentInlineMathSpan grown = span;
    grown.blockTextOffset = start;
    grown.utf16Length = end - start;
    grown.quad = roundedQuadOnPage(box, page);
    return grown;
}

double area(const Rect& rect) { return rect.width() * rect.height(); }

}  // namespace

InlineMathSpans mathSpansFromRuns(const BlockText& block) {
    std::vector<DocumentInlineMathSpan> spans;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        for (const auto& run : line.mathRuns) {
            const std::int64_t length =
                std::min(std::max<std::int64_t>(block.lineLength(i) - run.textOffset, 0), run.utf16Length);
            if (length <= 0) continue;
            DocumentInlineMathSpan span;
            span.blockTextOffset = block.lineStart(i) + run.textOffset;
            span.utf16Length = length;
            span.quad = run.quad;
            span.fontSize = block.bodySize > 0 ? block.bodySize : line.fontSize;
            spans.push_back(std::move(span));
        }
    }
    spans = mergeMathSpans(growMathSpans(std::move(spans), block), 0.5);
    if (spans.empty()) return std::nullopt;
    return spans;
}

std::vector<DocumentInlineMathSpan> growMathSpans(std::vector<DocumentInlineMathSpan> spans, const BlockText& block) {
    const bool anyUnits =
        std::any_of(block.lines.begin(), block.lines.end(), [](const Line& l) { return !l.units.empty(); });
    if (spans.empty() || !anyUnits) return spans;
    sortByOffset(spans);
    const std::int64_t length = block.textLength();
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const std::int64_t s = spans[i].blockTextOffset, e = spanEnd(spans[i]);
        if (s < 0 || e <= s || e > length) continue;
        const std::int64_t leftLimit = i > 0 ? spanEnd(spans[i - 1]) : 0;
        const std::int64_t rightLimit = i + 1 < spans.size() ? spans[i + 1].blockTextOffset : length;
        spans[i] = grownSpan(spans[i], leftLimit, rightLimit, block);
    }

    const auto& positions = block.positions;
    std::vector<DocumentInlineMathSpan> accents;
    for (std::int64_t p = 0; p < std::int64_t(positions.size()); ++p) {
        const auto& unit = positions.units[std::size_t(p)];
        if (!(unit.size > 0) || !isAccentMark(block.joined.text[std::size_t(p)])) continue;
        const bool covered = std::any_of(spans.begin(), spans.end(), [&](const DocumentInlineMathSpan& span) {
            return p >= span.blockTextOffset && p < spanEnd(span);
        });
        if (covered) continue;
        const std::int64_t page = positions.pageTags[std::size_t(p)];
        for (const auto& span : spans) {
            const Rect enlarged = span.quad.rect().insetBy(-1, -1);
            if (span.quad.page != page || !enlarged.contains(growthPoint(unit))) continue;
            DocumentInlineMathSpan accent;
            accent.blockTextOffset = p;
            accent.utf16Length = 1;
            const Rect mark(unit.x0, enlarged.minY(), std::max(unit.x1 - unit.x0, 0.01), enlarged.height());
            accent.quad = roundedQuadOnPage(mark.intersection(enlarged), page);
            accent.fontSize = span.fontSize;
            accent.suppressed = true;
            accents.push_back(std::move(accent));
            break;
        }
    }
    if (!accents.empty()) {
        spans.insert(spans.end(), accents.begin(), accents.end());
        sortByOffset(spans);
    }
    return spans;
}

std::vector<DocumentInlineMathSpan> mergeMathSpans(std::vector<DocumentInlineMathSpan> spans, double overlapRatio) {
    if (spans.size() < 2) return spans;
    sortByOffset(spans);
    std::vector<DocumentInlineMathSpan> merged;
    for (auto& span : spans) {
        if (!merged.empty()) {
            auto& last = merged.back();
            const Rect a = last.quad.rect(), b = span.quad.rect();
            const double overlap = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
            const double gap = std::max(a.minX() - b.maxX(), b.minX() - a.maxX());
            if (!last.suppressed && !span.suppressed && span.blockTextOffset <= spanEnd(last) + 1 &&
                last.quad.page == span.quad.page && overlap > 0 &&
                overlap >= overlapRatio * std::min(a.height(), b.height()) &&
                gap <= std::max(last.fontSize, span.fontSize)) {
                // A span inside the last one leaves its end where it is.
                last.utf16Length = std::max(spanEnd(last), spanEnd(span)) - last.blockTextOffset;
                last.quad = AnnotationPosition::fromRect(a.united(b), last.quad.page);
                continue;
            }
        }
        merged.push_back(std::move(span));
    }

    for (std::size_t i = 0; i < merged.size(); ++i) {
        const Rect small = merged[i].quad.rect();
        if (!(small.width() > 0) || !(small.height() > 0)) continue;
        for (std::size_t j = 0; j < merged.size(); ++j) {
            if (j == i || merged[j].suppressed || merged[j].quad.page != merged[i].quad.page) continue;
            const Rect large = merged[j].quad.rect();
            const Rect common = small.intersection(large);
            if (common.isNull() || area(common) < 0.7 * area(small) || !(area(large) > area(small))) continue;
            merged[i].suppressed = true;
            merged[j].quad = AnnotationPosition::fromRect(large.united(small), merged[j].quad.page);
            break;
        }
    }

    for (auto& span : merged) {
        const Rect box = span.quad.rect();
        if (span.suppressed || !(box.height() > 3 * span.fontSize)) continue;
        const double height = 3 * span.fontSize;
        span.quad = AnnotationPosition::fromRect(
            Rect(box.minX(), box.midY() - height / 2, box.width(), height), span.quad.page);
    }
    return merged;
}

std::vector<DocumentInlineMathSpan> refineSpansAgainstCrops(const std::vector<DocumentInlineMathSpan>& spans,
                                                            const std::vector<DocumentLineCrop>& crops,
                                                            const BlockText& block) {
    const std::u16string_view text = block.joined.text;
    auto inSomeCrop = [&](std::int64_t p) {
        return std::any_of(crops.begin(), crops.end(), [&](const DocumentLineCrop& c) {
            return p >= c.blockTextOffset && p < c.blockTextOffset + c.utf16Length;
        });
    };
    std::vector<DocumentInlineMathSpan> refined;
    for (const auto& span : spans) {
        const std::int64_t s = span.blockTextOffset, e = spanEnd(span);
        const DocumentLineCrop* firstMeeting = nullptr;
        bool partly = false;
        for (const auto& crop : crops) {
            const std::int64_t c0 = crop.blockTextOffset, c1 = c0 + crop.utf16Length;
            if (!(c0 < e && s < c1)) continue;
            if (!firstMeeting) firstMeeting = &crop;
            if (!(c0 <= s && e <= c1)) partly = true;
        }
        if (!partly) {
            refined.push_back(span);
            continue;
        }
        std::int64_t bestStart = 0, bestEnd = 0;
        const std::int64_t limit = std::min<std::int64_t>(e, std::int64_t(text.size()));
        for (std::int64_t p = std::max<std::int64_t>(s, 0); p < limit;) {
            if (inSomeCrop(p)) {
                ++p;
                continue;
            }
            std::int64_t q = p;
            while (q < limit && !inSomeCrop(q)) ++q;
            if (q - p > bestEnd - bestStart) bestStart = p, bestEnd = q;
            p = q;
        }
        if (bestEnd == bestStart) {
            bestStart = std::max(s, firstMeeting->blockTextOffset);
            bestEnd = std::min(e, firstMeeting->blockTextOffset + firstMeeting->utf16Length);
        }
        while (bestStart < bestEnd && isWhiteAt(text, bestStart)) ++bestStart;
        while (bestEnd > bestStart && isWhiteAt(text, bestEnd - 1)) --bestEnd;
        if (bestEnd <= bestStart) continue;
        std::optional<double> minX, maxX;
        for (std::int64_t p = bestStart; p < bestEnd; ++p) {
            if (!block.positions.isGlyph(p, span.quad.page)) continue;
            const auto& unit = block.positions.units[std::size_t(p)];
            minX = std::min(minX.value_or(unit.x0), unit.x0);
            maxX = std::max(maxX.value_or(unit.x1), unit.x1);
        }
        if (!minX) continue;
        const Rect box = span.quad.rect();
        const double left = std::max(box.minX(), *minX), right = std::min(box.maxX(), *maxX);
        if (!(right > left)) continue;
        DocumentInlineMathSpan kept = span;
        kept.blockTextOffset = bestStart;
        kept.utf16Length = bestEnd - bestStart;
        kept.quad = roundedQuadOnPage(Rect(left, box.minY(), right - left, box.height()), span.quad.page);
        refined.push_back(std::move(kept));
    }
    return refined;
}

std::pair<InlineMathSpans, LineCropList> fillUnitX(InlineMathSpans spans, LineCropList crops, const BlockText& block) {
    if (!spans && !crops) return {std::nullopt, std::nullopt};
    const auto& positions = block.positions;
    if (crops)
        for (auto& crop : *crops)
            crop.unitX = unitXPositions(crop.blockTextOffset, crop.blockTextOffset + crop.utf16Length, crop.quad.page,
                                        positions);
    if (spans)
        for (auto& span : *spans) {
            if (span.suppressed) continue;
            const bool insideCrop = crops && std::any_of(crops->begin(), crops->end(), [&](const DocumentLineCrop& c) {
                                        return span.blockTextOffset >= c.blockTextOffset &&
                                               spanEnd(span) <= c.blockTextOffset + c.utf16Length;
                                    });
            if (insideCrop) continue;
            span.unitX = unitXPositions(span.blockTextOffset, spanEnd(span), span.quad.page, positions);
        }
    return {std::move(spans), std::move(crops)};
}

std::pair<InlineMathSpans, LineCropList> inlineMathAndCrops(const std::vector<Line>& lines,
                                                            const HyphenVocabulary& vocabulary) {
    const BlockText block(lines, vocabulary);
    InlineMathSpans spans = mathSpansFromRuns(block);
    LineCropList crops = lineCrops(block, spans);
    for (int round = 0; round < maximumRefinementRounds && spans && crops; ++round) {
        auto refined = refineSpansAgainstCrops(*spans, *crops, block);
        if (refined == *spans) break;
        spans = refined.empty() ? InlineMathSpans{} : InlineMathSpans{std::move(refined)};
        crops = lineCrops(block, spans);
    }
    return fillUnitX(std::move(spans), std::move(crops), block);
}

}  // namespace quillar::DocumentStructureEstimator
