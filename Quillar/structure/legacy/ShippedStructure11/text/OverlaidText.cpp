#include "Quillar/structure/legacy/ShippedStructure11/text/OverlaidText.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/lines/LineListOperations.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t fnvPrime = 1099511628211ull;
constexpr std::size_t gramLength = 8;
constexpr std::size_t longLine = 16;  // scalars a line needs to count as a near repeat

bool isAlphanumeric(char32_t c) {
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool inMarginBand(const Line& line) {
    const double band = 0.06 * line.pageHeight;
    return line.top() > line.pageHeight - band || line.bottom() < band;
}

double width(const Line& line) { return line.right() - line.left(); }
double midY(const Line& line) { return (line.top() + line.bottom()) / 2; }

bool overlapsAtLeast(const Line& a, const Line& b, double fraction) {
    const double overlap = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double narrow = std::min(width(a), width(b));
    return narrow >= 1 ? overlap >= fraction * narrow : overlap >= fraction;
}

bool fontSizesAgree(const Line& a, const Line& b) {
    const double low = std::min(a.fontSize, b.fontSize), high = std::max(a.fontSize, b.fontSize);
    return low > 0 && high / low <= 1.35;
}

bool isExactTwin(const Line& a, const OverlaidSignature& sa, const Line& b, const OverlaidSignature& sb) {
    if (sa.scalars != sb.scalars || !overlapsAtLeast(a, b, 0.85)) return false;
    const double h = std::max(std::abs(a.top() - a.bottom()), std::abs(b.top() - b.bottom()));
    return h > 0 && std::abs(midY(a) - midY(b)) / h <= 0.35;
}

void dropExactTwins(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                    std::set<std::size_t>& dropped) {
    for (std::size_t a = 0; a < lines.size(); ++a) {
        if (dropped.contains(a) || signatures[a].scalars.empty()) continue;
        for (std::size_t b = a + 1; b < lines.size(); ++b)
            if (!dropped.contains(b) && isExactTwin(lines[a], signatures[a], lines[b], signatures[b]))
                dropped.insert(b);
    }
}

std::int64_t eligibleLines(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                           const std::set<std::size_t>& dropped) {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!dropped.contains(i) && signatures[i].scalars.size() >= longLine && !inMarginBand(lines[i])) ++count;
    return count;
}

std::set<std::size_t> united(const std::set<std::size_t>& a, const std::set<std::size_t>& b) {
    std::set<std::size_t> out = a;
    out.insert(b.begin(), b.end());
    return out;
}

}  // namespace

std::vector<std::uint32_t> overlaidScalars(std::u16string_view text) {
    std::vector<std::uint32_t> out;
    for (char32_t c : scalars(text))
        if (isAlphanumeric(c)) out.push_back(std::uint32_t(c));
    return out;
}

OverlaidSignature overlaidSignature(std::vector<std::uint32_t> scalars) {
    OverlaidSignature signature;
    for (std::size_t start = 0; start + gramLength <= scalars.size(); ++start) {
        std::uint64_t hash = fnvOffsetBasis;
        for (std::size_t i = start; i < start + gramLength; ++i) {
            hash ^= scalars[i];
            hash *= fnvPrime;
        }
        signature.grams.insert(hash);
    }
    signature.scalars = std::move(scalars);
    return signature;
}

std::int64_t longestCommonRunLength(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.empty() || b.empty()) return 0;
    std::vector<std::int64_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    std::int64_t longest = 0;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : 0;
            longest = std::max(longest, current[j]);
        }
        std::swap(previous, current);
    }
    return longest;
}

double overlaidSimilarity(const OverlaidSignature& a, const OverlaidSignature& b) {
    const std::size_t m = std::min(a.scalars.size(), b.scalars.size());
    if (m == 0) return 0;
    std::size_t need = (m + 1) / 2;
    if (need < 20) {
        need = 20;
        if (m < 20) return 0;
    }
    const auto& smaller = a.grams.size() <= b.grams.size() ? a.grams : b.grams;
    const auto& larger = a.grams.size() <= b.grams.size() ? b.grams : a.grams;
    const std::size_t target = need - 7;
    std::size_t shared = 0, remaining = smaller.size();
    for (auto gram : smaller) {
        if (shared >= target) break;
        if (shared + remaining < target) return 0;
        --remaining;
        if (larger.contains(gram)) ++shared;
    }
    if (shared < target) return 0;
    const std::int64_t run = longestCommonRunLength(a.scalars, b.scalars);
    if (run < 20) return 0;
    return double(run) / double(m);
}

std::int64_t findRepeatedLinesOnPage(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                                     const std::set<std::size_t>& dropped, std::set<std::size_t>& candidates) {
    std::int64_t count = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (dropped.contains(j) || candidates.contains(j)) continue;
        if (signatures[j].scalars.size() < 4 || inMarginBand(lines[j]) || j + 1 == lines.size()) continue;
        // Candidates found while scanning for j join only after the scan, so the set is the one it started with.
        std::optional<std::size_t> best;
        double bestScore = 0;
        for (std::size_t k = j + 1; k < lines.size(); ++k) {
            if (dropped.contains(k) || candidates.contains(k) || inMarginBand(lines[k])) continue;
            if (!fontSizesAgree(lines[j], lines[k]) || !overlapsAtLeast(lines[j], lines[k], 0.4)) continue;
            double score = 0;
            if (signatures[j].scalars == signatures[k].scalars) {
                score = 1;
            } else if (signatures[j].scalars.size() >= longLine && signatures[k].scalars.size() >= longLine) {
                double similarity = overlaidSimilarity(signatures[j], signatures[k]);
                if (similarity >= 0.5) score = similarity;
            }
            if (score > 0 && (!best || score > bestScore)) best = k, bestScore = score;
        }
        if (!best) continue;
        candidates.insert(*best);
        if (signatures[j].scalars.size() >= longLine) ++count;
    }
    return count;
}

std::int64_t findCarriedOverLines(const std::vector<Line>& previousLines,
                                  const std::vector<OverlaidSignature>& previousSignatures,
                                  const std::set<std::size_t>& previousExcluded, const std::vector<Line>& lines,
                                  const std::vector<OverlaidSignature>& signatures,
                                  const std::set<std::size_t>& dropped, std::set<std::size_t>& candidates) {
    std::vector<std::size_t> partners;
    for (std::size_t p = 0; p < previousLines.size(); ++p)
        if (!previousExcluded.contains(p) && previousSignatures[p].scalars.size() >= longLine &&
            !inMarginBand(previousLines[p]))
            partners.push_back(p);
    std::set<std::size_t> paired;
    std::int64_t count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped.contains(i) || candidates.contains(i)) continue;
        if (signatures[i].scalars.size() < longLine || inMarginBand(lines[i])) continue;
        std::optional<std::size_t> best;
        double bestScore = 0;
        for (std::size_t p : partners) {
            if (paired.contains(p)) continue;
            if (!fontSizesAgree(lines[i], previousLines[p]) || !overlapsAtLeast(lines[i], previousLines[p], 0.4))
                continue;
            double similarity = overlaidSimilarity(signatures[i], previousSignatures[p]);
            if (similarity >= 0.6 && (!best || similarity > bestScore)) best = p, bestScore = similarity;
        }
        if (!best) continue;
        paired.insert(*best);
        candidates.insert(i);
        ++count;
    }
    return count;
}

std::vector<std::vector<Line>> dropOverlaidText(const std::vector<std::vector<Line>>& pages) {
    if (std::none_of(pages.begin(), pages.end(), [](const auto& page) { return page.size() >= 2; })) return pages;

    std::vector<std::vector<OverlaidSignature>> signatures(pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k)
        for (const auto& line : pages[k])
            signatures[k].push_back(overlaidSignature(overlaidScalars(lowercased(utf16(line.text)))));

    std::vector<std::set<std::size_t>> dropped(pages.size()), candidates(pages.size());
    for (std::size_t k = 0; k < pages.size(); ++k) dropExactTwins(pages[k], signatures[k], dropped[k]);

    for (std::size_t k = 0; k < pages.size(); ++k) {
        const std::int64_t within = findRepeatedLinesOnPage(pages[k], signatures[k], dropped[k], candidates[k]);
        const std::int64_t carried =
            k == 0 ? 0
                   : findCarriedOverLines(pages[k - 1], signatures[k - 1], united(dropped[k - 1], candidates[k - 1]),
                                          pages[k], signatures[k], dropped[k], candidates[k]);
        const std::int64_t eligible = eligibleLines(pages[k], signatures[k], dropped[k]);
        if (within + carried > 2 && 0.35 * double(eligible) <= double(carried + 2 * within))
            dropped[k].insert(candidates[k].begin(), candidates[k].end());
        else
            candidates[k].clear();
    }
    return removeLinesPerPage(pages, dropped);
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
