#include "Quillar/structure/estimator/text/OverlaidText.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/EstimatorRecords.h"
#include "Quillar/structure/estimator/text/HyphenVocabulary.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

constexpr std::size_t gramLength = 8;
// Fewer scalars than this make a short line: it is only ever like an identical one.
constexpr std::size_t longSignature = 16;

// FNV-1a fed whole 32-bit scalars, not bytes: the grams are compared only within one run.
std::uint64_t gramHash(const std::uint32_t* scalars) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < gramLength; ++i) {
        hash ^= scalars[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

double width(const Line& line) { return line.right() - line.left(); }
double height(const Line& line) { return line.top() - line.bottom(); }
double middle(const Line& line) { return (line.top() + line.bottom()) / 2; }

// A font size and a height that fit it: the line's box is a plausible line box.
bool hasLineBox(const Line& line) {
    return line.fontSize > 0 && height(line) > 0 && height(line) <= 2 * line.fontSize;
}

bool overlapsHorizontally(const Line& a, const Line& b, double fraction) {
    double overlap = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    double narrower = std::min(width(a), width(b));
    return narrower >= 1 ? overlap >= fraction * narrower : overlap >= fraction;
}

bool inMarginBand(const Line& line) {
    return isInTopBand(line, marginBandFraction) || isInBottomBand(line, marginBandFraction);
}

bool fontSizesAlike(const Line& a, const Line& b) {
    double smaller = std::min(a.fontSize, b.fontSize);
    double larger = std::max(a.fontSize, b.fontSize);
    return smaller > 0 && larger / smaller <= 1.35;
}

// X lies over another line of its page that is kept.
bool liesOverOtherText(std::size_t x, const std::vector<Line>& lines, const LineIndexSet& excluded) {
    const Line& line = lines[x];
    if (!hasLineBox(line)) return false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& other = lines[k];
        if (k == x || excluded.contains(k) || !hasLineBox(other)) continue;
        double smallerSize = std::min(line.fontSize, other.fontSize);
        if (std::abs(middle(line) - middle(other)) > 0.75 * smallerSize) continue;
        double overlap = std::min(line.right(), other.right()) - std::max(line.left(), other.left());
        if (overlap >= 0.5 * std::min(width(line), width(other)) && overlap >= 4 * smallerSize) return true;
    }
    return false;
}

// Suffix automaton of one scalar array: every run of `a` is a path from the root.
class SuffixAutomaton {
public:
    explicit SuffixAutomaton(const std::vector<std::uint32_t>& a) {
        states_.reserve(2 * a.size() + 1);
        states_.push_back({0, -1, {}});
        moves_.reserve(3 * a.size());
        for (std::uint32_t c : a) extend(c);
    }

    std::size_t longestCommonRun(const std::vector<std::uint32_t>& b) const {
        std::int32_t state = 0;
        std::size_t length = 0;
        std::size_t best = 0;
        for (std::uint32_t c : b) {
            while (state != 0 && move(state, c) < 0) {
                state = states_[std::size_t(state)].link;
                length = std::size_t(states_[std::size_t(state)].length);
            }
            if (auto next = move(state, c); next >= 0) {
                state = next;
                ++length;
            }
            best = std::max(best, length);
        }
        return best;
    }

private:
    struct State {
        std::int32_t length;
        std::int32_t link;
        std::vector<std::uint32_t> labels;
    };

    static std::uint64_t key(std::int32_t state, std::uint32_t c) { return (std::uint64_t(state) << 32) | c; }

    std::int32_t move(std::int32_t state, std::uint32_t c) const {
        auto found = moves_.find(key(state, c));
        return found == moves_.end() ? -1 : found->second;
    }

    void setMove(std::int32_t state, std::uint32_t c, std::int32_t target) {
        auto [it, inserted] = moves_.insert_or_assign(key(state, c), target);
        if (inserted) states_[std::size_t(state)].labels.push_back(c);
    }

    void extend(std::uint32_t c) {
        auto current = std::int32_t(states_.size());
        states_.push_back({states_[std::size_t(last_)].length + 1, 0, {}});
        std::int32_t p = last_;
        while (p >= 0 && move(p, c) < 0) {
            setMove(p, c, current);
            p = states_[std::size_t(p)].link;
        }
        if (p >= 0) {
            std::int32_t q = move(p, c);
            if (states_[std::size_t(p)].length + 1 == states_[std::size_t(q)].length) {
                states_[std::size_t(current)].link = q;
            } else {
                auto clone = std::int32_t(states_.size());
                states_.push_back({states_[std::size_t(p)].length + 1, states_[std::size_t(q)].link, {}});
                for (std::uint32_t label : std::vector<std::uint32_t>(states_[std::size_t(q)].labels)) {
                    setMove(clone, label, move(q, label));
                }
                while (p >= 0 && move(p, c) == q) {
                    setMove(p, c, clone);
                    p = states_[std::size_t(p)].link;
                }
                states_[std::size_t(q)].link = clone;
                states_[std::size_t(current)].link = clone;
            }
        }
        last_ = current;
    }

    std::vector<State> states_;
    std::unordered_map<std::uint64_t, std::int32_t> moves_;
    std::int32_t last_ = 0;
};

std::size_t sharedGramsUpTo(const std::set<std::uint64_t>& a, const std::set<std::uint64_t>& b, std::size_t needed) {
    const auto& smaller = a.size() <= b.size() ? a : b;
    const auto& larger = a.size() <= b.size() ? b : a;
    std::size_t shared = 0;
    std::size_t left = smaller.size();
    for (std::uint64_t gram : smaller) {
        if (shared >= needed || shared + left < needed) break;
        if (larger.contains(gram)) ++shared;
        --left;
    }
    return shared;
}

// A quick bound on shared grams: each gram sets one of 1024 bits, and a gram that two signatures share sets the same
// bit in both. Counting the grams of one whose bit the other has set bounds the shared grams from above, so most
// unlike pairs are refused without looking grams up.
struct GramFilter {
    std::array<std::uint64_t, 16> mask{};
    std::vector<std::uint16_t> bits;

    explicit GramFilter(const OverlaidSignature& signature) {
        bits.reserve(signature.grams.size());
        for (std::uint64_t gram : signature.grams) {
            auto bit = std::uint16_t((gram ^ (gram >> 32)) & 1023);
            bits.push_back(bit);
            mask[bit >> 6] |= std::uint64_t(1) << (bit & 63);
        }
    }

    bool has(std::uint16_t bit) const { return (mask[bit >> 6] >> (bit & 63)) & 1; }
};

std::vector<GramFilter> gramFilters(const std::vector<OverlaidSignature>& signatures) {
    std::vector<GramFilter> filters;
    filters.reserve(signatures.size());
    for (const auto& signature : signatures) filters.emplace_back(signature);
    return filters;
}

// At least `needed` of the filter's grams may be shared.
bool mayShareGrams(const GramFilter& a, const GramFilter& b, std::size_t needed) {
    const auto& walked = a.bits.size() <= b.bits.size() ? a : b;
    const auto& other = a.bits.size() <= b.bits.size() ? b : a;
    std::size_t count = 0;
    std::size_t left = walked.bits.size();
    for (std::uint16_t bit : walked.bits) {
        if (count >= needed) return true;
        if (count + left < needed) return false;
        count += other.has(bit) ? 1 : 0;
        --left;
    }
    return count >= needed;
}

// signatureSimilarity, with the filters of the two signatures refusing most unlike pairs first.
double filteredSimilarity(const OverlaidSignature& a, const GramFilter& aFilter, const OverlaidSignature& b,
                          const GramFilter& bFilter) {
    std::size_t m = std::min(a.scalars.size(), b.scalars.size());
    std::size_t needed = std::max({std::size_t(20), (m + 1) / 2, (b.scalars.size() + 2) / 3});
    if (m < needed || !mayShareGrams(aFilter, bFilter, needed - 7)) return 0;
    return signatureSimilarity(a, b);
}

// In-place twins of one page: a later line with the same scalars at the same place.
void findTwins(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures, LineIndexSet& twins) {
    // Only lines with identical scalars can be twins, so each group of them is searched alone, in page order.
    std::map<std::vector<std::uint32_t>, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!signatures[i].scalars.empty()) groups[signatures[i].scalars].push_back(i);
    }
    for (const auto& [scalars, members] : groups) {
        for (std::size_t a = 0; a < members.size(); ++a) {
            std::size_t i = members[a];
            if (twins.contains(i)) continue;
            for (std::size_t b = a + 1; b < members.size(); ++b) {
                std::size_t j = members[b];
                if (twins.contains(j)) continue;
                if (!overlapsHorizontally(lines[i], lines[j], 0.85) || !sharesLinePlace(lines[i], lines[j])) continue;
                if (scalars.size() < longSignature &&
                    removingWhitespaceAndNewlines(lines[i].text) != removingWhitespaceAndNewlines(lines[j].text)) {
                    continue;
                }
                twins.insert(j);
            }
        }
    }
}

struct PageShadows {
    LineIndexSet shadows;
    LineIndexSet spared;
};

PageShadows findShadows(const std::vector<std::vector<Line>>& pages,
                        const std::vector<std::vector<OverlaidSignature>>& signatures, std::size_t p,
                        bool withPreviousPage, const OverlaidLines& found) {
    const auto& lines = pages[p];
    const LineIndexSet& excluded = found.twins[p];
    LineIndexSet candidates;
    auto pagePairs = findLookAlikesOnPage(lines, signatures[p], excluded, candidates);
    LinePairs crossPairs;
    LineIndexSet previousExcluded;
    if (withPreviousPage) {
        previousExcluded = found.twins[p - 1];
        previousExcluded.insert(found.shadows[p - 1].begin(), found.shadows[p - 1].end());
        crossPairs = findLookAlikesOfPreviousPage(pages[p - 1], signatures[p - 1], previousExcluded, lines,
                                                  signatures[p], found.twins[p], candidates);
    }
    std::size_t eligible = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!excluded.contains(i) && signatures[p][i].scalars.size() > 15 && !inMarginBand(lines[i])) ++eligible;
    }
    std::size_t total = pagePairs.size() + crossPairs.size();
    if (total < 3 || double(crossPairs.size() + 2 * pagePairs.size()) < 0.35 * double(eligible)) return {};

    std::size_t confirmed = 0;
    for (const auto& [i, j] : pagePairs) {
        if (liesOverOtherText(i, lines, excluded) || liesOverOtherText(j, lines, excluded)) ++confirmed;
    }
    for (const auto& [q, j] : crossPairs) {
        if (liesOverOtherText(q, pages[p - 1], previousExcluded) || liesOverOtherText(j, lines, excluded)) ++confirmed;
    }
    if (confirmed < 2 || double(confirmed) < double(total) / 3) return {{}, candidates};
    return {candidates, {}};
}

}  // namespace

std::vector<std::uint32_t> signatureScalars(std::u16string_view text) {
    std::vector<std::uint32_t> out;
    for (char32_t c : scalars(lowercasedText(text))) {
        if (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) out.push_back(std::uint32_t(c));
    }
    return out;
}

OverlaidSignature overlaidSignature(std::vector<std::uint32_t> scalars) {
    OverlaidSignature signature;
    for (std::size_t start = 0; start + gramLength <= scalars.size(); ++start) {
        signature.grams.insert(gramHash(scalars.data() + start));
    }
    signature.scalars = std::move(scalars);
    return signature;
}

bool sharesLinePlace(const Line& a, const Line& b) {
    if (hasLineBox(a) && hasLineBox(b)) {
        return std::abs(middle(a) - middle(b)) / std::max(height(a), height(b)) <= 0.35;
    }
    double tolerance = 0.35 * std::max(a.fontSize, b.fontSize);
    return std::abs(a.top() - b.top()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

std::size_t longestCommonRun(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.empty() || b.empty()) return 0;
    // The automaton is built over the shorter array; the run is the same either way.
    const auto& shorter = a.size() <= b.size() ? a : b;
    const auto& longer = a.size() <= b.size() ? b : a;
    return SuffixAutomaton(shorter).longestCommonRun(longer);
}

double signatureSimilarity(const OverlaidSignature& a, const OverlaidSignature& b) {
    std::size_t m = std::min(a.scalars.size(), b.scalars.size());
    if (m == 0) return 0;
    std::size_t needed = std::max({std::size_t(20), (m + 1) / 2, (b.scalars.size() + 2) / 3});
    if (m < needed) return 0;
    if (sharedGramsUpTo(a.grams, b.grams, needed - 7) < needed - 7) return 0;
    std::size_t run = longestCommonRun(a.scalars, b.scalars);
    return run >= needed ? double(run) / double(m) : 0;
}

LinePairs findLookAlikesOnPage(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                               const LineIndexSet& excluded, LineIndexSet& candidates) {
    LinePairs pairs;
    auto filters = gramFilters(signatures);
    auto usable = [&](std::size_t k) { return !excluded.contains(k) && !candidates.contains(k) && !inMarginBand(lines[k]); };
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!usable(i) || signatures[i].scalars.size() < 4) continue;
        std::optional<std::size_t> best;
        double bestSimilarity = 0;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            if (!usable(j) || !fontSizesAlike(lines[i], lines[j]) || !overlapsHorizontally(lines[i], lines[j], 0.4)) {
                continue;
            }
            double similarity = 0;
            if (signatures[i].scalars == signatures[j].scalars) {
                similarity = 1;
            } else if (signatures[i].scalars.size() >= longSignature && signatures[j].scalars.size() >= longSignature) {
                similarity = filteredSimilarity(signatures[i], filters[i], signatures[j], filters[j]);
                if (similarity < 0.5) continue;
            } else {
                continue;
            }
            if (!best || similarity > bestSimilarity) {
                best = j;
                bestSimilarity = similarity;
            }
        }
        if (!best) continue;
        candidates.insert(*best);
        if (signatures[i].scalars.size() >= longSignature) pairs.emplace_back(i, *best);
    }
    return pairs;
}

LinePairs findLookAlikesOfPreviousPage(const std::vector<Line>& previousLines,
                                       const std::vector<OverlaidSignature>& previousSignatures,
                                       const LineIndexSet& previousExcluded, const std::vector<Line>& lines,
                                       const std::vector<OverlaidSignature>& signatures, const LineIndexSet& twins,
                                       LineIndexSet& candidates) {
    std::vector<std::size_t> usable;
    for (std::size_t q = 0; q < previousLines.size(); ++q) {
        if (!previousExcluded.contains(q) && previousSignatures[q].scalars.size() >= longSignature &&
            !inMarginBand(previousLines[q])) {
            usable.push_back(q);
        }
    }
    LinePairs pairs;
    if (usable.empty()) return pairs;
    std::vector<bool> matched(usable.size(), false);
    auto previousFilters = gramFilters(previousSignatures);
    auto filters = gramFilters(signatures);
    for (std::size_t j = 0; j < lines.size(); ++j) {
        if (twins.contains(j) || candidates.contains(j) || signatures[j].scalars.size() < longSignature ||
            inMarginBand(lines[j])) {
            continue;
        }
        std::optional<std::size_t> best;
        double bestSimilarity = 0;
        for (std::size_t u = 0; u < usable.size(); ++u) {
            std::size_t q = usable[u];
            if (matched[u] || !fontSizesAlike(previousLines[q], lines[j]) ||
                !overlapsHorizontally(previousLines[q], lines[j], 0.4)) {
                continue;
            }
            double similarity = filteredSimilarity(previousSignatures[q], previousFilters[q], signatures[j], filters[j]);
            if (similarity >= 0.6 && (!best || similarity > bestSimilarity)) {
                best = u;
                bestSimilarity = similarity;
            }
        }
        if (!best) continue;
        matched[*best] = true;
        candidates.insert(j);
        pairs.emplace_back(usable[*best], j);
    }
    return pairs;
}

OverlaidLines findOverlaidLines(const std::vector<std::vector<Line>>& pages) {
    OverlaidLines found;
    found.twins.resize(pages.size());
    found.shadows.resize(pages.size());
    found.spared.resize(pages.size());
    std::vector<bool> compared(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        compared[p] = pages[p].size() <= pageLineLimit;
        if (!compared[p]) found.pagesOverLineLimit.push_back(p);
    }
    bool anyPageWithLines = std::any_of(pages.begin(), pages.end(), [](const auto& page) { return page.size() > 1; });
    if (!anyPageWithLines) return found;

    std::vector<std::vector<OverlaidSignature>> signatures(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (!compared[p]) continue;
        for (const auto& line : pages[p]) signatures[p].push_back(overlaidSignature(signatureScalars(line.text)));
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (compared[p]) findTwins(pages[p], signatures[p], found.twins[p]);
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (!compared[p]) continue;
        auto page = findShadows(pages, signatures, p, p >= 1 && compared[p - 1], found);
        found.shadows[p] = std::move(page.shadows);
        found.spared[p] = std::move(page.spared);
    }
    return found;
}

std::vector<std::vector<Line>> removingOverlaidLines(std::vector<std::vector<Line>> pages,
                                                     const std::vector<LineIndexSet>& twins,
                                                     const std::vector<LineIndexSet>& shadows) {
    static const LineIndexSet none;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto& pageTwins = p < twins.size() ? twins[p] : none;
        const auto& pageShadows = p < shadows.size() ? shadows[p] : none;
        if (pageTwins.empty() && pageShadows.empty()) continue;
        std::vector<Line> kept;
        kept.reserve(pages[p].size());
        for (std::size_t i = 0; i < pages[p].size(); ++i) {
            if (!pageTwins.contains(i) && !pageShadows.contains(i)) kept.push_back(std::move(pages[p][i]));
        }
        pages[p] = std::move(kept);
    }
    return pages;
}

}  // namespace quillar::DocumentStructureEstimator
