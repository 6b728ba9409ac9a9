// Which lines of a page form a code listing, and their reading order once the page's lines have been reordered.
#include "Quillar/structure/estimator/listings/Listings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/records/TextTests.h"

namespace quillar::DocumentStructureEstimator {

namespace {

// A line that may belong to a listing.
struct Candidate {
    std::size_t index = 0;
    bool isTypewriter = false;
    bool isCode = false;
    bool readsAsCode = false;
    bool isStatement = false;
    bool isProse = false;
    bool isSpaced = false;
    bool opensAtPrompt = false;
    bool isNumber = false;
    double top = 0;     // highest baseline of the line
    double bottom = 0;  // lowest baseline of the line
    double left = 0;
};

struct Run {
    std::vector<Candidate> members;
    double left = 0;
    double right = 0;
    double lowest = 0;
    double size = 0;  // font size of the first member
};

bool overlapsHorizontally(double leftA, double rightA, double leftB, double rightB) {
    return leftA < rightB && leftB < rightA;
}

bool overlapsHorizontally(const Line& a, const Line& b) {
    return overlapsHorizontally(a.left(), a.right(), b.left(), b.right());
}

bool isASCIIDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool opensAtPrompt(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isWhiteSpaceUnit(text[start])) ++start;
    auto rest = text.substr(start);
    return rest.starts_with(u">>> ") || rest.starts_with(u"$ ");
}

// Candidate top and bottom: the baseline, unless the line's own glyphs reach at least 0.8 × fs above or below it.
void fillExtent(Candidate& candidate, const Line& line) {
    const double baseline = effectiveBaseline(line), fs = line.fontSize;
    double maxY = baseline, minY = baseline;
    std::optional<double> left;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        if (!left) left = unit.x0;
        if (unit.hangs) continue;
        maxY = std::max(maxY, unit.y);
        minY = std::min(minY, unit.y);
    }
    candidate.top = maxY - baseline >= 0.8 * fs ? maxY : baseline;
    candidate.bottom = baseline - minY >= 0.8 * fs ? minY : baseline;
    candidate.left = left.value_or(line.left());
}

std::vector<std::u16string_view> linePieces(std::u16string_view text) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::optional<Candidate> makeCandidate(std::size_t index, const Line& line) {
    if (!(line.fontSize > 0) || line.verbatimRun) return std::nullopt;
    Candidate candidate;
    candidate.index = index;
    candidate.isTypewriter = monospaceShare(line) >= 0.5;
    candidate.isSpaced = isLetterSpaced(line.text);
    candidate.isNumber = !candidate.isTypewriter && isBareLineNumber(line.text);
    const bool force = candidate.isTypewriter || candidate.isSpaced || candidate.isNumber;

    std::u16string rebuilt = candidate.isSpaced ? listingText({line}).text : std::u16string();
    std::u16string_view judged = candidate.isSpaced ? std::u16string_view(rebuilt) : std::u16string_view(line.text);
    bool everyPieceProse = true, anyIdentifiers = false;
    for (auto piece : linePieces(judged)) {
        CodeLineCues cues = codeLineCues(piece, candidate.isTypewriter, force);
        candidate.readsAsCode = candidate.readsAsCode || cues.readsAsCode;
        candidate.isStatement = candidate.isStatement || cues.isStatement;
        anyIdentifiers = anyIdentifiers || cues.hasIdentifierTokens;
        everyPieceProse = everyPieceProse && cues.readsAsProse;
    }
    candidate.isCode = candidate.readsAsCode || (candidate.isTypewriter && anyIdentifiers);
    candidate.isProse = everyPieceProse && !candidate.isCode;
    if (!force && !candidate.readsAsCode) return std::nullopt;
    candidate.opensAtPrompt = opensAtPrompt(line.text);
    fillExtent(candidate, line);
    return candidate;
}

// Top descending, then left ascending, then line index.
bool readingOrder(const Candidate& a, const Candidate& b) {
    if (a.top != b.top) return a.top > b.top;
    if (a.left != b.left) return a.left < b.left;
    return a.index < b.index;
}

bool hasProseNeighbour(const Candidate& candidate, bool above, const std::vector<Line>& lines,
                       const std::vector<std::size_t>& others) {
    const Line& line = lines[candidate.index];
    for (std::size_t o : others) {
        const Line& other = lines[o];
        if (!overlapsHorizontally(other, line)) continue;
        double d = above ? effectiveBaseline(other) - candidate.top : candidate.bottom - effectiveBaseline(other);
        if (0.3 * line.fontSize < d && d <= 1.5 * std::max(line.fontSize, other.fontSize)) return true;
    }
    return false;
}

class RunGrouping {
public:
    RunGrouping(const std::vector<Line>& lines, const std::vector<std::size_t>& others)
        : lines_(lines), others_(others) {}

    void add(const Candidate& c) {
        const Line& line = lines_[c.index];
        std::optional<std::size_t> best;
        double bestScore = -std::numeric_limits<double>::infinity();
        for (std::size_t r = 0; r < runs_.size(); ++r) {
            auto score = score_(runs_[r], c, line);
            if (score && *score >= bestScore) {
                best = r;
                bestScore = *score;
            }
        }
        if (!best) {
            runs_.push_back({{c}, line.left(), line.right(), c.bottom, line.fontSize});
            return;
        }
        Run& run = runs_[*best];
        run.members.push_back(c);
        run.left = std::min(run.left, line.left());
        run.right = std::max(run.right, line.right());
        run.lowest = std::min(run.lowest, c.bottom);
    }

    std::vector<Run>& runs() { return runs_; }

private:
    // The overlap of the candidate with the run when it may join it; none when it may not.
    std::optional<double> score_(const Run& run, const Candidate& c, const Line& line) const {
        const double fs = line.fontSize;
        if (std::abs(run.size - fs) > 1 || run.lowest - c.top > 2.7 * fs) return std::nullopt;
        const double overlap = std::min(run.right, line.right()) - std::max(run.left, line.left());
        if (!(overlap > 0) && !besideRunMayJoin(run, c, line, -overlap)) return std::nullopt;
        if (!kindFits(run, c, line)) return std::nullopt;
        if (proseBetween(run, c, fs)) return std::nullopt;
        return overlap;
    }

    bool besideRunMayJoin(const Run& run, const Candidate& c, const Line& line, double gap) const {
        const double fs = line.fontSize;
        const bool leftOfRun = line.right() <= run.left;
        if (leftOfRun ? gap > 8 * fs : gap > 2 * fs) return false;
        const bool blocked = blocker(run, c, line);
        double nearest = std::numeric_limits<double>::infinity();
        bool rowMate = false;
        for (const auto& member : run.members) {
            const Line& memberLine = lines_[member.index];
            double dist = std::min({std::abs(member.top - c.top), std::abs(member.top - c.bottom),
                                    std::abs(member.bottom - c.top), std::abs(member.bottom - c.bottom)});
            nearest = std::min(nearest, dist);
            double horizontalGap = std::max(line.left() - memberLine.right(), memberLine.left() - line.right());
            if (dist <= 0.3 * fs && horizontalGap <= 2 * fs) rowMate = true;
        }
        if (rowMate) return !blocked;
        if (nearest < 0.75 * fs) return false;
        if (!c.isNumber && typewriterMajority(run) != c.isTypewriter) return false;
        if (gap <= 2 * fs) {
            if (run.right - run.left <= 5 * fs) return true;
            return !(line.right() > run.left || blocked);
        }
        return !blocked;
    }

    // A line of the page's text above the candidate that stands over it but not over the run.
    bool blocker(const Run& run, const Candidate& c, const Line& line) const {
        const double fs = line.fontSize;
        for (std::size_t o : others_) {
            const Line& other = lines_[o];
            double above = effectiveBaseline(other) - c.top;
            if (above > 0.3 * fs && above <= 4 * fs && overlapsHorizontally(other, line) &&
                !overlapsHorizontally(other.left(), other.right(), run.left, run.right))
                return true;
        }
        return false;
    }

    static bool typewriterMajority(const Run& run) {
        std::int64_t plain = 0, typewriter = 0;
        for (const auto& member : run.members) {
            if (member.isNumber) continue;
            ++plain;
            if (member.isTypewriter) ++typewriter;
        }
        return plain < 2 ? typewriter >= 1 : 2 * typewriter >= plain;
    }

    bool kindFits(const Run& run, const Candidate& c, const Line& line) const {
        const bool plain = !c.isTypewriter && !c.isNumber && !c.isStatement && !c.isSpaced;
        if (plain) {
            std::int64_t nonNumber = 0, typewriter = 0;
            for (const auto& member : run.members) {
                if (member.isNumber) continue;
                ++nonNumber;
                if (member.isTypewriter) ++typewriter;
            }
            if (nonNumber < 2 * typewriter) return false;
        }
        if (c.isNumber) {
            auto number = leadingLineNumber(line.text);
            if (!number) return false;
            bool follows = std::any_of(run.members.begin(), run.members.end(), [&](const Candidate& member) {
                auto previous = leadingLineNumber(lines_[member.index].text);
                return previous && *number - *previous >= 1 && *number - *previous <= 3;
            });
            if (!follows) return false;
        }
        return true;
    }

    bool proseBetween(const Run& run, const Candidate& c, double fs) const {
        for (std::size_t o : others_) {
            const Line& other = lines_[o];
            double baseline = effectiveBaseline(other);
            if (baseline < run.lowest - 0.3 * fs && baseline > c.top + 0.3 * fs &&
                overlapsHorizontally(other.left(), other.right(), run.left, run.right))
                return true;
        }
        return false;
    }

    const std::vector<Line>& lines_;
    const std::vector<std::size_t>& others_;
    std::vector<Run> runs_;
};

// Moves leading and trailing members that are not code and stand right under or over prose into `others`.
void trimRun(Run& run, const std::vector<Line>& lines, std::vector<std::size_t>& others) {
    stableSort(run.members, readingOrder);
    auto& members = run.members;
    while (!members.empty() && !members.front().isCode && !members.front().isNumber &&
           hasProseNeighbour(members.front(), true, lines, others)) {
        others.push_back(members.front().index);
        members.erase(members.begin());
    }
    while (!members.empty() && !members.back().isCode && !members.back().isNumber &&
           hasProseNeighbour(members.back(), false, lines, others)) {
        others.push_back(members.back().index);
        members.pop_back();
    }
}

std::int64_t indentationLevels(const Run& run) {
    std::vector<double> lefts;
    for (const auto& member : run.members) lefts.push_back(member.left);
    stableSort(lefts, [](double a, double b) { return a < b; });
    std::int64_t levels = 0;
    double level = 0;
    for (double left : lefts) {
        if (levels == 0 || left >= level + 0.8 * run.size) {
            ++levels;
            level = left;
        }
    }
    return levels;
}

bool mathShareIsLow(const Run& run, const std::vector<Line>& lines) {
    std::int64_t sized = 0, math = 0;
    for (const auto& member : run.members) {
        for (const auto& unit : lines[member.index].units) {
            if (!(unit.size > 0)) continue;
            ++sized;
            if (unit.face == FaceClass::math) ++math;
        }
    }
    return double(math) < 0.15 * double(std::max<std::int64_t>(1, sized));
}

bool isAccepted(const Run& run, const std::vector<Line>& lines) {
    const auto& members = run.members;
    const auto n = std::int64_t(members.size());
    auto count = [&](auto flag) { return std::count_if(members.begin(), members.end(), flag); };
    const auto typewriter = count([](const Candidate& m) { return m.isTypewriter; });
    const auto code = count([](const Candidate& m) { return m.isCode; });
    const auto prose = count([](const Candidate& m) { return m.isProse; });
    if (double(typewriter) >= 0.6 * double(n)) {
        if (n == 1) return members[0].isCode && members[0].opensAtPrompt;
        bool someReadsAsCode = count([](const Candidate& m) { return m.readsAsCode; }) > 0;
        return someReadsAsCode && double(code) >= 0.3 * double(n) && prose < code;
    }
    if (n <= 2) return false;
    const auto spaced = count([](const Candidate& m) { return m.isSpaced; });
    const bool codeQuota = 2 * spaced < n ? double(code) >= 0.5 * double(n) : code > 0;
    const bool statement = count([](const Candidate& m) { return m.isStatement; }) > 0;
    const bool fewProse = double(prose) <= 0.2 * double(n);
    const bool indented = n <= 2 * spaced || indentationLevels(run) > 1;
    return codeQuota && statement && fewProse && indented && mathShareIsLow(run, lines);
}

}  // namespace

double monospaceShare(const Line& line) {
    std::int64_t sized = 0, mono = 0;
    for (const auto& unit : line.units) {
        if (!(unit.size > 0)) continue;
        ++sized;
        if (unit.mono) ++mono;
    }
    return sized == 0 ? 0 : double(mono) / double(sized);
}

bool isBareLineNumber(std::u16string_view text) {
    std::int64_t digits = 0;
    for (char16_t unit : text) {
        if (isWhiteSpaceUnit(unit)) continue;
        if (!isASCIIDigit(unit)) return false;
        ++digits;
    }
    return digits >= 1 && digits <= 3;
}

std::optional<std::int64_t> leadingLineNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpaceUnit(text[i])) ++i;
    std::int64_t number = 0, digits = 0;
    for (; i < text.size() && isASCIIDigit(text[i]); ++i) {
        if (++digits > 3) return std::nullopt;
        number = number * 10 + (text[i] - u'0');
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && !isWhiteSpaceUnit(text[i])) return std::nullopt;
    return number;
}

bool detectListingRuns(std::vector<Line>& lines, std::int64_t& runCounter) {
    if (exceedsPageLineLimit(lines.size())) return false;
    std::vector<Candidate> candidates;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto candidate = makeCandidate(i, lines[i]))
            candidates.push_back(*candidate);
        else
            others.push_back(i);
    }
    if (candidates.empty()) return true;
    stableSort(candidates, readingOrder);

    RunGrouping grouping(lines, others);
    for (const auto& candidate : candidates) grouping.add(candidate);

    for (auto& run : grouping.runs()) {
        std::vector<std::size_t> runOthers = others;
        trimRun(run, lines, runOthers);
        if (run.members.empty() || !isAccepted(run, lines)) continue;
        ++runCounter;
        for (const auto& member : run.members) lines[member.index].verbatimRun = runCounter;
    }
    return true;
}

std::vector<Line> gatherListingRuns(std::vector<Line> lines) {
    std::map<std::int64_t, std::vector<std::size_t>> runs;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].verbatimRun) runs[*lines[i].verbatimRun].push_back(i);
    }
    if (runs.empty()) return lines;
    using Key = std::tuple<std::int64_t, std::int64_t, std::size_t>;
    auto keyOf = [&](std::size_t i, std::size_t position) {
        return Key{-nearestInteger(effectiveBaseline(lines[i]) * 4), nearestInteger(lines[i].left() * 20), position};
    };
    std::vector<Line> ordered;
    ordered.reserve(lines.size());
    std::set<std::int64_t> emitted;
    for (const auto& line : lines) {
        if (!line.verbatimRun) {
            ordered.push_back(line);
            continue;
        }
        if (!emitted.insert(*line.verbatimRun).second) continue;
        const auto& group = runs[*line.verbatimRun];
        std::vector<std::pair<Key, std::size_t>> keyed;
        for (std::size_t position = 0; position < group.size(); ++position)
            keyed.emplace_back(keyOf(group[position], position), group[position]);
        stableSort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [key, index] : keyed) ordered.push_back(lines[index]);
    }
    return ordered;
}

}  // namespace quillar::DocumentStructureEstimator
