#pragma once
// Some PDFs carry the same text more than once: a line typeset twice at the same place (an in-place twin), or a
// second layer of lines that repeat lines of the same page or of the page before and lie over other text (a shadow
// layer). Left in, such copies would be read twice. Lines are compared through signatures of their letters and
// digits; geometry is in page points, y upwards.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace quillar::DocumentStructureEstimator {

struct Line;
struct OverlaidSignature;

using LineIndexSet = std::set<std::size_t>;
using LinePairs = std::vector<std::pair<std::size_t, std::size_t>>;

struct OverlaidLines {
    // Parallel to the pages: the lines dropped as in-place twins and as shadows, and the look-alikes kept.
    std::vector<LineIndexSet> twins;
    std::vector<LineIndexSet> shadows;
    std::vector<LineIndexSet> spared;
    // Pages with more lines than the estimator compares pairwise; they take no part, in order.
    std::vector<std::size_t> pagesOverLineLimit;
};

// The lower-cased letters, marks and digits of a text, as scalars in text order.
std::vector<std::uint32_t> signatureScalars(std::u16string_view text);
// The signature of those scalars with the hashes of each run of eight.
OverlaidSignature overlaidSignature(std::vector<std::uint32_t> scalars);

// The two lines sit at the same height.
bool sharesLinePlace(const Line& a, const Line& b);
// The length of the longest run of consecutive scalars both hold, in linear time and memory.
std::size_t longestCommonRun(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
// From 0 (unlike, or too short to judge) to 1: the share of the shorter signature that a long common run covers.
double signatureSimilarity(const OverlaidSignature& a, const OverlaidSignature& b);

// The look-alike pairs among the page's own lines; every later line of a pair joins `candidates`.
LinePairs findLookAlikesOnPage(const std::vector<Line>& lines, const std::vector<OverlaidSignature>& signatures,
                               const LineIndexSet& excluded, LineIndexSet& candidates);
// The pairs (previous page's line, page's line) of lines that repeat a line of the previous page; the page's lines
// join `candidates`.
LinePairs findLookAlikesOfPreviousPage(const std::vector<Line>& previousLines,
                                       const std::vector<OverlaidSignature>& previousSignatures,
                                       const LineIndexSet& previousExcluded, const std::vector<Line>& lines,
                                       const std::vector<OverlaidSignature>& signatures, const LineIndexSet& twins,
                                       LineIndexSet& candidates);

OverlaidLines findOverlaidLines(const std::vector<std::vector<Line>>& pages);
// The pages without their twins and shadows; the other lines keep their order.
std::vector<std::vector<Line>> removingOverlaidLines(std::vector<std::vector<Line>> pages,
                                                     const std::vector<LineIndexSet>& twins,
                                                     const std::vector<LineIndexSet>& shadows);

}  // namespace quillar::DocumentStructureEstimator
