#include "Quillar/structure/estimator/classification/BandRescue.h"

#include <algorithm>
#include <map>

#include <unicode/uchar.h>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/rows/DisplayEquations.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/TextTests.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

void appendScalar(std::u16string& out, char32_t scalar) {
    if (scalar < 0x10000) {
        out.push_back(char16_t(scalar));
    } else {
        out.push_back(char16_t(0xD7C0 + (scalar >> 10)));
        out.push_back(char16_t(0xDC00 | (scalar & 0x3FF)));
    }
}

bool isWide(const Line& line) {
    if (line.columnWidth > 0) return line.right() - line.left() >= 0.5 * line.columnWidth;
    return characterRanges(line.text).size() > 29;
}

// Whether band line m continues the body line b: same size, overlapping, one of them wide, m on the band side away
// from b, at a normal line gap.
bool attachesTo(const Line& m, const Line& b) {
    if (std::abs(b.fontSize - m.fontSize) > 0.5) return false;
    double overlap = std::min(m.right(), b.right()) - std::max(m.left(), b.left());
    double narrower = std::min(m.right() - m.left(), b.right() - b.left());
    if (!(overlap > 0) || overlap < 0.5 * narrower) return false;
    if (!isWide(m) && !isWide(b)) return false;
    bool below = m.top() < b.top();
    if (below ? !isInBottomBand(m, marginBandFraction) : !isInTopBand(m, marginBandFraction)) return false;
    double gap = below ? b.bottom() - m.top() : m.bottom() - b.top();
    return gap >= -0.5 * m.fontSize && gap <= 0.7 * m.fontSize;
}

}  // namespace

std::u16string removingDigits(std::u16string_view text) {
    std::u16string out;
    for (char32_t scalar : scalars(text))
        if (u_charType(UChar32(scalar)) != U_DECIMAL_DIGIT_NUMBER) appendScalar(out, scalar);
    return out;
}

std::u16string lettersOnly(std::u16string_view text) {
    std::u16string out;
    for (char32_t scalar : scalars(text))
        if (isLetterSetScalar(scalar)) appendScalar(out, scalar);
    return out;
}

std::u16string lineSignature(std::u16string_view text) {
    std::u16string upper = utf16(uppercased(utf8(removingDigits(text))));
    std::u16string signature;
    bool pendingSpace = false;
    for (char32_t scalar : scalars(upper)) {
        if (isWhitespaceOrNewlineScalar(scalar)) {
            pendingSpace = !signature.empty();
            continue;
        }
        if (pendingSpace) signature.push_back(u' ');
        pendingSpace = false;
        appendScalar(signature, scalar);
    }
    return signature;
}

std::vector<std::size_t> rescueBandLines(const std::vector<Line>& lines, const std::vector<LineRole>& roles) {
    std::map<std::int64_t, std::vector<std::size_t>> bandLines, bodyLines;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        const Line& line = lines[i];
        if (roles[i] != LineRole::headerFooter) {
            bodyLines[line.pageIndex].push_back(i);
            continue;
        }
        if (!isInTopBand(line, marginBandFraction) && !isInBottomBand(line, marginBandFraction)) continue;
        if (isPageNumberLine(line)) continue;
        bandLines[line.pageIndex].push_back(i);
    }
    if (bandLines.empty()) return {};

    std::map<std::size_t, std::u16string> signatureOf;
    std::map<std::u16string, std::vector<SignatureOccurrence>> occurrences;
    for (const auto& [page, indices] : bandLines) {
        for (auto i : indices) {
            std::u16string signature = lineSignature(lines[i].text);
            if (characterRanges(lettersOnly(signature)).size() <= 2) continue;
            occurrences[signature].emplace_back(page, lines[i].top());
            signatureOf[i] = std::move(signature);
        }
    }

    std::vector<std::size_t> rescued;
    for (const auto& [page, indices] : bandLines) {
        auto body = bodyLines.find(page);
        if (body == bodyLines.end()) continue;
        std::vector<std::size_t> candidates;
        for (auto i : indices) {
            const Line& line = lines[i];
            if (line.top() - line.bottom() > 4 * line.fontSize) continue;
            if (recursAtSameHeight(i, signatureOf, occurrences, lines)) continue;
            candidates.push_back(i);
        }
        std::vector<std::size_t>& pageBody = body->second;
        bool attached = true;
        while (attached && !candidates.empty()) {
            attached = false;
            std::vector<std::size_t> remaining;
            for (auto m : candidates) {
                bool joins = std::any_of(pageBody.begin(), pageBody.end(),
                                         [&](std::size_t b) { return attachesTo(lines[m], lines[b]); });
                if (joins) {
                    rescued.push_back(m);
                    pageBody.push_back(m);
                    attached = true;
                } else {
                    remaining.push_back(m);
                }
            }
            candidates = std::move(remaining);
        }
    }
    std::sort(rescued.begin(), rescued.end());
    return rescued;
}

}  // namespace quillar::DocumentStructureEstimator
