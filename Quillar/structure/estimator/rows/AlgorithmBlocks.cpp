#include "Quillar/structure/estimator/rows/AlgorithmBlocks.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/records/SortOrders.h"
#include "Quillar/structure/estimator/text/WordCounts.h"

namespace quillar::DocumentStructureEstimator {

namespace {

double middleOf(const Line& line) { return (line.top() + line.bottom()) / 2; }

// The line's step number: only ASCII digits that fit 64 bits make one.
std::optional<std::uint64_t> stepNumber(const Line& line) {
    auto match = lineNumberPattern().firstMatch(line.text);
    if (!match) return std::nullopt;
    auto digits = match->group(1);
    if (!digits || digits->length == 0) return std::nullopt;
    std::string ascii;
    for (std::size_t i = digits->location; i < digits->end(); ++i) {
        char16_t unit = line.text[i];
        if (unit < u'0' || unit > u'9') return std::nullopt;
        ascii.push_back(char(unit));
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
    return value;
}

bool isNumberedRun(const std::vector<std::uint64_t>& numbers) {
    if (numbers.size() < 3 || numbers.front() != 1) return false;
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] != 1 && numbers[i] != numbers[i - 1] + 1) return false;
    return true;
}

using Candidate = std::pair<Line, bool>;  // the line, and whether it is a return line

std::optional<VerticalSpan> spanOfGroup(const std::vector<const Candidate*>& group) {
    std::size_t statements = 0;
    bool keyword = false;
    std::vector<std::uint64_t> numbers;
    VerticalSpan span{group.front()->first.bottom(), group.front()->first.top()};
    for (const Candidate* candidate : group) {
        const Line& line = candidate->first;
        if (!candidate->second) ++statements;
        span.top = std::max(span.top, line.top());
        span.bottom = std::min(span.bottom, line.bottom());
        keyword = keyword || structureKeywordPattern().hasMatch(line.text);
        if (auto number = stepNumber(line)) numbers.push_back(*number);
    }
    if (statements < 2 || !(keyword || isNumberedRun(numbers))) return std::nullopt;
    return span;
}

bool isAlgorithmOrReturnLine(const Line& line) {
    return algorithmLinePattern().hasMatch(line.text) || returnLinePattern().hasMatch(line.text);
}

}  // namespace

std::vector<VerticalSpan> algorithmSpans(const std::vector<std::size_t>& indices, const std::vector<Line>& lines,
                                         double bodySize) {
    std::vector<Candidate> candidates;
    for (auto index : indices) {
        if (index >= lines.size()) continue;
        const Line& line = lines[index];
        if (algorithmLinePattern().hasMatch(line.text)) {
            if (!(loopOpenerPattern().hasMatch(line.text) && lineWordCount(line) > 6)) candidates.emplace_back(line, false);
        } else if (returnLinePattern().hasMatch(line.text)) {
            candidates.emplace_back(line, true);
        }
    }
    stableSort(candidates, topDownRightToLeftOrder<bool>);

    std::vector<VerticalSpan> spans;
    std::vector<const Candidate*> group;
    auto finishGroup = [&] {
        if (group.empty()) return;
        if (auto span = spanOfGroup(group)) spans.push_back(*span);
        group.clear();
    };
    for (const auto& candidate : candidates) {
        if (!group.empty() && group.back()->first.bottom() - candidate.first.top() > 1.2 * 8 * bodySize) finishGroup();
        group.push_back(&candidate);
    }
    finishGroup();
    return spans;
}

bool looksLikeAlgorithm(const std::vector<std::size_t>& indices, const std::vector<Line>& lines) {
    std::size_t algorithmLines = 0;
    bool blockStatement = false;
    for (auto index : indices) {
        if (index >= lines.size()) continue;
        const Line& line = lines[index];
        if (line.text.find(u"←") != std::u16string::npos || line.text.find(u":=") != std::u16string::npos) return true;
        if (algorithmLinePattern().hasMatch(line.text)) ++algorithmLines;
        if (!blockStatement && blockStatementPattern().hasMatch(line.text) && lineWordCount(line) < 7)
            blockStatement = true;
    }
    return algorithmLines > 2 && blockStatement;
}

std::vector<std::size_t> algorithmMembers(const std::vector<std::size_t>& indices, const std::vector<Line>& lines) {
    std::vector<std::size_t> ordered;
    for (auto index : indices)
        if (index < lines.size()) ordered.push_back(index);
    stableSort(ordered, [&](std::size_t a, std::size_t b) { return readingOrderOfLines(lines, a, b); });

    auto first = std::find_if(ordered.begin(), ordered.end(), [&](auto i) { return isAlgorithmOrReturnLine(lines[i]); });
    if (first == ordered.end()) return {};
    auto last = std::find_if(ordered.rbegin(), ordered.rend(), [&](auto i) { return isAlgorithmOrReturnLine(lines[i]); });
    double top = lines[*first].top(), bottom = lines[*last].bottom();

    std::vector<std::size_t> members;
    for (auto index : ordered) {
        double middle = middleOf(lines[index]);
        if (middle >= bottom && middle <= top) members.push_back(index);
    }
    if (members.empty()) return members;  // only when a coordinate is not a number
    double left = lines[members.front()].left();
    for (auto index : members) left = std::min(left, lines[index].left());

    for (auto index : ordered) {
        const Line& line = lines[index];
        if (!(middleOf(line) < bottom)) continue;
        const Line& previous = lines[members.back()];
        double gap = previous.bottom() - line.top();
        bool indented = line.left() > left + line.fontSize / 2;
        if (gap > 0.6 * std::max(previous.fontSize, line.fontSize) || !indented) break;
        members.push_back(index);
    }
    return members;
}

}  // namespace quillar::DocumentStructureEstimator
