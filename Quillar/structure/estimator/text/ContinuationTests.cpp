#include "Quillar/structure/estimator/text/ContinuationTests.h"

#include <cmath>
#include <optional>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/structure/estimator/records/LinePassOrders.h"
#include "Quillar/structure/estimator/records/PatternTables.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"
#include "Quillar/structure/estimator/text/WordCounts.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

double levelOf(const Line& line) { return line.baseline.value_or(line.bottom()); }

// The nearest line above `line` that starts near the column edge, at 0.3 to 2.5 of the line's size higher.
std::optional<std::size_t> rowAboveStart(std::size_t index, const std::vector<std::size_t>& columnLines,
                                         const std::vector<Line>& lines, double columnLeft, double bodySize) {
    const Line& line = lines[index];
    double f = line.fontSize, level = levelOf(line);
    std::optional<std::size_t> nearest;
    for (auto other : columnLines) {
        if (other == index || other >= lines.size()) continue;
        const Line& candidate = lines[other];
        double rise = levelOf(candidate) - level;
        if (!(candidate.left() - columnLeft < 1.5 * bodySize) || !(rise > 0.3 * f && rise <= 2.5 * f)) continue;
        if (!nearest || levelOf(candidate) < levelOf(lines[*nearest])) nearest = other;
    }
    return nearest;
}

}  // namespace

std::vector<std::u16string_view> whitespaceSeparatedTokens(std::u16string_view text) {
    std::vector<std::u16string_view> tokens;
    std::size_t start = 0;
    bool open = false;
    for (const auto& range : characterRanges(text)) {
        bool white = isWhitespaceCharacter(text.substr(range.location, range.length));
        if (white && open) tokens.push_back(text.substr(start, range.location - start));
        if (!white && !open) start = range.location;
        open = !white;
    }
    if (open) tokens.push_back(text.substr(start));
    return tokens;
}

bool endsWithSentenceMark(std::u16string_view text) {
    auto ranges = characterRanges(text);
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        auto character = text.substr(range->location, range->length);
        if (isWhitespaceCharacter(character)) continue;
        return terminalPunctuation().contains(character);
    }
    return false;
}

bool endsWithSentenceMark(const Line& line) { return endsWithSentenceMark(line.text); }

bool continuesRowAbove(std::size_t index, const std::vector<std::size_t>& columnLines,
                       const std::set<std::size_t>& proseLines, const std::vector<Line>& lines, double columnLeft,
                       double bodySize) {
    if (index >= lines.size()) return false;
    const Line& line = lines[index];
    double f = line.fontSize;
    if (!(std::abs(line.left() - columnLeft) <= 0.3 * bodySize) || !(f > 0)) return false;
    auto start = rowAboveStart(index, columnLines, lines, columnLeft, bodySize);
    if (!start) return false;
    const Line& above = lines[*start];
    if (!(above.fontSize < 1.15 * bodySize) || sectionNumberDepth(above.text) || isCaptionLine(above.text)) return false;

    std::int64_t words = 0;
    bool prose = false;
    const Line* last = &above;
    for (auto other : columnLines) {
        if (other >= lines.size()) continue;
        const Line& row = lines[other];
        if (!(std::abs(levelOf(row) - levelOf(above)) <= 0.3 * f) || !(row.left() >= columnLeft - 3)) continue;
        words += lineWordCount(row);
        prose = prose || proseLines.contains(other);
        if (row.right() > last->right()) last = &row;
    }
    if (words <= 1 && !prose) return false;
    if (whitespaceSeparatedTokens(last->text).empty()) return false;
    return !endsWithSentenceMark(*last);
}

bool isTheoremStatement(const Line& line, const Line* previous) {
    if (!CaptionLabelPatterns::theoremRegex().hasMatch(line.text)) return false;
    for (const auto& unit : line.units)
        if (unit.size > 0) return unit.face == FaceClass::italic;
    return previous == nullptr || endsWithSentenceMark(*previous);
}

bool isKeyValueLine(std::u16string_view text) {
    auto pieces = whitespaceSeparatedTokens(text);
    if (pieces.size() < 3) return false;
    for (auto piece : pieces)
        if (!nameValuePattern().hasMatch(piece)) return false;
    return true;
}

}  // namespace quillar::DocumentStructureEstimator
