#include "Quillar/structure/estimator/blocks/LineContinuation.h"

#include <algorithm>
#include <cmath>

#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/structure/estimator/lines/LineGaps.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

std::u16string_view slice(std::u16string_view text, TextRange range) {
    return text.substr(range.location, range.length);
}

FaceClass startFace(const Line& line) { return faceAt(line, 0); }

bool sizesCompatible(const Line& line, const Line& previous) {
    if (std::abs(previous.fontSize - line.fontSize) < 0.5) return true;
    return previous.significantSizes.contains(line.fontSize) || line.significantSizes.contains(previous.fontSize) ||
           previous.isInlineTail || line.isInlineTail;
}

}  // namespace

std::optional<CaptionLineMatch> captionLineMatch(std::u16string_view text) {
    for (const Regex* pattern : CaptionLabelPatterns::lineStartRegexes()) {
        auto match = pattern->firstMatch(text);
        if (!match) continue;
        auto word = match->group(1), number = match->group(2);
        if (!word || !number) continue;
        return CaptionLineMatch{*word, *number, captionKey(slice(text, *word), slice(text, *number))};
    }
    return std::nullopt;
}

bool continuesLine(const Line& line, const Line* previous) {
    if (!previous || previous->pageIndex != line.pageIndex) return false;
    if (tocLeaderPattern().hasMatch(line.text) || tocLeaderPattern().hasMatch(previous->text)) return false;
    const double g = previous->fontSize, h = line.fontSize, m = std::abs(g - h);
    if (!sizesCompatible(line, *previous)) return false;
    const double o = verticalGap(*previous, line), t = 0.9 * std::max(g, h);
    if (line.isInlineTail || previous->isInlineTail) return o <= 2 * t;
    if (o < -2.5 * t) return false;
    return o <= (m >= 0.5 ? 1.2 : 2.0) * t;
}

bool continuesFullLine(const Line& line, const std::vector<Line>& pending) {
    auto host = std::find_if(pending.rbegin(), pending.rend(), [](const Line& l) { return !l.isInlineTail; });
    if (host == pending.rend()) return false;
    const Line& p = *host;
    if (p.verbatimRun || p.pageIndex != line.pageIndex || std::abs(p.fontSize - line.fontSize) >= 0.5) return false;
    if (!(p.columnWidth > 0) || !(line.columnWidth > 0)) return false;
    if (!continuesLine(line, &p) || !continuesLine(line, &pending.back())) return false;

    const double s = std::max(p.fontSize, line.fontSize);
    double right = p.right();
    for (auto it = host.base(); it != pending.end(); ++it) right = std::max(right, it->right());
    const bool below = (!p.baseline || !line.baseline) ? line.top() < p.top() - s / 2
                                                        : *line.baseline < *p.baseline - s / 2;
    if (!below) return false;
    const double columnLeft = p.left() - p.columnIndent;
    if (std::abs((line.left() - line.columnIndent) - columnLeft) > 1.5) return false;
    if (std::abs(line.columnWidth - p.columnWidth) > 1.5 || line.columnIndent > s) return false;
    const double columnRight = columnLeft + p.columnWidth;
    if (std::abs(right - columnRight) > s / 2 + 1.5 || line.right() > columnRight + s / 2 + 1.5) return false;

    std::vector<double> gaps;
    for (std::size_t i = 1; i < pending.size(); ++i) {
        const Line &a = pending[i - 1], &b = pending[i];
        if (a.isInlineTail || b.isInlineTail || a.pageIndex != b.pageIndex) continue;
        gaps.push_back(verticalGap(a, b));
    }
    double limit = 0.6 * s;
    if (!gaps.empty()) {
        stableSort(gaps, std::less<>{});
        limit = std::max(limit, gaps[gaps.size() / 2] + 0.25 * s);
    }
    return verticalGap(p, line) <= limit;
}

FaceClass faceAt(const Line& line, std::int64_t position) {
    if (position < 0) return FaceClass::unknown;
    for (std::size_t k = std::size_t(position); k < line.units.size() && k < std::size_t(position) + 4; ++k)
        if (line.units[k].size > 0) return line.units[k].face;
    return FaceClass::unknown;
}

bool endsSentence(std::u16string_view text) {
    auto characters = characterRanges(text);
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        auto character = slice(text, *it);
        if (isWhitespaceCharacter(character) || closingMarks().contains(character)) continue;
        return sentenceEndMarks().contains(character);
    }
    return true;
}

std::set<FaceClass> labelMentionFaces(const std::vector<Line>& lines) {
    std::set<FaceClass> faces;
    for (const auto& line : lines) {
        if (line.units.empty()) continue;
        for (const auto& match : captionWordPattern().matches(line.text)) {
            if (match.range.location == 0 || match.range.location >= line.units.size()) continue;
            if (auto face = faceAt(line, std::int64_t(match.range.location)); face != FaceClass::unknown)
                faces.insert(face);
        }
    }
    return faces;
}

bool continuesMentionSequence(const Line& captionLine, std::string_view key, const std::vector<Line>& pending) {
    auto hyphen = key.find('-');
    if (hyphen == std::string_view::npos) return false;
    const std::string_view kindPrefix = key.substr(0, hyphen + 1);
    for (auto line = pending.rbegin(); line != pending.rend(); ++line) {
        auto mentions = captionKeys(line->text);
        for (auto mention = mentions.rbegin(); mention != mentions.rend(); ++mention) {
            if (!mention->key.starts_with(kindPrefix)) continue;
            auto next = nextCaptionKey(mention->key);
            if (!next || *next != key) return false;
            return faceAt(*line, std::int64_t(mention->offset)) == startFace(captionLine);
        }
    }
    return false;
}

bool captionLineContinuesParagraph(const Line& captionLine, const std::vector<Line>& pendingParagraph) {
    auto match = captionLineMatch(captionLine.text);
    if (!match || pendingParagraph.empty()) return false;
    if (!continuesFullLine(captionLine, pendingParagraph)) return false;
    const bool captionSignal =
        endsSentence(pendingParagraph.back().text) ||
        (startFace(captionLine) == FaceClass::italic && !labelMentionFaces(pendingParagraph).contains(FaceClass::italic)) ||
        (captionLine.units.empty() && captionLine.isBold);
    return !captionSignal || continuesMentionSequence(captionLine, match->key, pendingParagraph);
}

bool captionLineContinuesMentions(const Line& captionLine, const std::vector<Line>& pendingCaption) {
    auto match = captionLineMatch(captionLine.text);
    if (!match || pendingCaption.empty()) return false;
    std::size_t mentions = 0;
    for (const auto& line : pendingCaption) mentions += captionKeys(line.text).size();
    if (mentions < 2 || !continuesFullLine(captionLine, pendingCaption)) return false;
    if (captionLabel(captionLine.text) == CaptionLabel::scheme) {
        auto latin = CaptionLabelPatterns::lineStartRegex().firstMatch(captionLine.text);
        if (!latin || !latin->group(1) || !latin->group(2) ||
            !isLetterPrefixedNumber(slice(captionLine.text, *latin->group(2))))
            return false;
    }
    return continuesMentionSequence(captionLine, match->key, pendingCaption);
}

bool startsNewCaption(const Line& captionLine, const Line& last, const Line& first) {
    auto match = captionLineMatch(captionLine.text);
    if (!match) return false;
    if (auto firstMatch = captionLineMatch(first.text); firstMatch && firstMatch->key == match->key) return false;

    const double hc = captionLine.top() - captionLine.bottom(), hz = last.top() - last.bottom();
    const double overlap = std::min(captionLine.top(), last.top()) - std::max(captionLine.bottom(), last.bottom());
    if (std::min(hc, hz) <= 2 * overlap) return true;

    if (endsSentence(last.text) && startFace(captionLine) == FaceClass::italic && startFace(first) == FaceClass::italic) {
        auto lastSized = std::find_if(last.units.rbegin(), last.units.rend(), [](const UnitGeometry& u) { return u.size > 0; });
        if (lastSized != last.units.rend() && lastSized->face == FaceClass::text) return true;
    }

    const std::u16string_view text = captionLine.text;
    const std::u16string label(text.substr(match->labelWord.location, match->number.end() - match->labelWord.location));
    std::size_t at = text.find(label);
    if (at == std::u16string_view::npos) return false;
    at += label.size();
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\u3000')) ++at;
    return at < text.size() && (text[at] == u':' || text[at] == u'\uFF1A');
}

bool captionSitsAbove(const std::vector<Line>& pendingParagraph, const Line& captionLine) {
    const double f = captionLine.fontSize;
    if (!(f > 0)) return false;
    for (const auto& line : pendingParagraph) {
        if (line.pageIndex != captionLine.pageIndex || std::abs(line.fontSize - f) >= 0.5) return false;
        if (std::abs(line.left() - captionLine.left()) > 0.3 * f || line.top() > captionLine.bottom() + 0.2 * f)
            return false;
    }
    std::vector<Line> below = pendingParagraph;
    sortTopDown(below);
    const Line* upper = &captionLine;
    for (const auto& line : below) {
        if (upper->bottom() - line.top() > 0.8 * f) return false;
        upper = &line;
    }
    return true;
}

}  // namespace quillar::DocumentStructureEstimator
