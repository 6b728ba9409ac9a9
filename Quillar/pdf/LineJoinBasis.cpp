#include "Quillar/pdf/LineJoinBasis.h"

#include <algorithm>

#include "Quillar/structure/model/DocumentBlockLine.h"

namespace quillar {

namespace {

std::int64_t unitCount(std::u16string_view units) { return static_cast<std::int64_t>(units.size()); }

bool splitsSurrogatePair(std::u16string_view units, std::int64_t p) {
    return p > 0 && p < unitCount(units) && isLowSurrogate(units[static_cast<std::size_t>(p)]) &&
           isHighSurrogate(units[static_cast<std::size_t>(p - 1)]);
}

// One change inside a line: a legacy edit or an inserted space.
struct Piece {
    std::int64_t at;
    std::int64_t length;
    std::u16string units;
    bool isInsertedSpace;
};

std::vector<Piece> piecesOf(const LineJoinBasis::Line& line) {
    std::vector<Piece> pieces;
    pieces.reserve(line.edits.size() + line.insertedSpaces.size());
    for (const auto& edit : line.edits) pieces.push_back({edit.at, edit.length, utf16(edit.was), false});
    for (auto at : line.insertedSpaces) pieces.push_back({at, 1, {}, true});
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.at != b.at ? a.at < b.at : a.length < b.length;
    });
    return pieces;
}

// Maps offset `i` of side A onto side B over segments sorted by their A starts.
template <typename StartA, typename LengthA, typename StartB, typename LengthB, typename EmptyB>
std::optional<std::int64_t> mapOffset(const std::vector<LineJoinBasis::Segment>& segments, std::u16string_view from,
                                      std::u16string_view to, std::int64_t i, StartA startA, LengthA lengthA,
                                      StartB startB, LengthB lengthB, EmptyB offsetForEmptyRun) {
    if (i < 0 || i >= unitCount(from)) return std::nullopt;
    if (splitsSurrogatePair(from, i)) --i;
    auto after = std::upper_bound(segments.begin(), segments.end(), i,
                                  [&](std::int64_t value, const auto& segment) { return value < startA(segment); });
    if (after == segments.begin()) return std::nullopt;
    const auto& segment = *std::prev(after);
    if (lengthA(segment) <= 0 || i >= startA(segment) + lengthA(segment)) return std::nullopt;
    const std::int64_t d = i - startA(segment);
    std::optional<std::int64_t> j;
    if (segment.isCopy) j = startB(segment) + d;
    else if (lengthB(segment) > 0) j = startB(segment) + std::min(d, lengthB(segment) - 1);
    else j = offsetForEmptyRun(startB(segment));
    if (!j) return std::nullopt;
    return LineJoinBasis::scalarStart(*j, to);
}

}  // namespace

class LineJoinBasis::Builder {
public:
    explicit Builder(std::u16string_view text, std::size_t lineCount) {
        basis_.display_ = text;
        basis_.lineJoin_.reserve(text.size() + 2 * lineCount);
    }

    std::optional<LineJoinBasis> build(const std::vector<Line>& lines) {
        const std::u16string_view display = basis_.display_;
        const std::int64_t n = unitCount(display);
        for (std::size_t index = 0; index < lines.size(); ++index) {
            const Line& line = lines[index];
            if (line.offset < pos_ || line.offset > n || line.length < 0 || line.length > n - line.offset ||
                splitsSurrogatePair(display, line.offset) || splitsSurrogatePair(display, line.offset + line.length))
                return std::nullopt;
            const Line* previous = index > 0 ? &lines[index - 1] : nullptr;
            if (previous && previous->legacyTail) replace(line.offset - pos_, utf16(*previous->legacyTail));
            else copyDisplay(line.offset);
            const std::int64_t lineStart = unitCount(basis_.lineJoin_);
            if (!addPieces(line)) return std::nullopt;
            copyDisplay(line.offset + line.length);
            basis_.lineJoinLineRanges_.push_back(
                {static_cast<std::size_t>(lineStart), static_cast<std::size_t>(unitCount(basis_.lineJoin_) - lineStart)});
        }
        if (!lines.empty() && lines.back().legacyTail) return std::nullopt;  // a tail needs a following line
        copyDisplay(n);
        basis_.isIdentity_ = basis_.lineJoin_ == basis_.display_;
        return std::move(basis_);
    }

private:
    bool addPieces(const Line& line) {
        const std::u16string_view display = basis_.display_;
        std::int64_t previousEnd = 0;
        for (const Piece& piece : piecesOf(line)) {
            if (piece.at < previousEnd || piece.length < 0 || piece.at > line.length ||
                piece.length > line.length - piece.at)
                return false;
            const std::int64_t a = line.offset + piece.at;
            if (splitsSurrogatePair(display, a) || splitsSurrogatePair(display, a + piece.length)) return false;
            if (piece.isInsertedSpace && display[static_cast<std::size_t>(a)] != u' ') return false;
            copyDisplay(a);
            replace(piece.length, piece.units);
            previousEnd = piece.at + piece.length;
        }
        return true;
    }

    // Replaces `displayLength` units from the current position by `units`.
    void replace(std::int64_t displayLength, const std::u16string& units) {
        basis_.segments_.push_back({pos_, displayLength, unitCount(basis_.lineJoin_), unitCount(units), false});
        basis_.lineJoin_ += units;
        pos_ += displayLength;
    }

    // Copies the display text from the current position up to `target`, growing the last copy segment when
    // it ends right here on both sides.
    void copyDisplay(std::int64_t target) {
        if (pos_ >= target) return;
        const std::int64_t length = target - pos_;
        const std::int64_t lineJoinEnd = unitCount(basis_.lineJoin_);
        auto& segments = basis_.segments_;
        if (!segments.empty() && segments.back().isCopy &&
            segments.back().displayStart + segments.back().displayLength == pos_ &&
            segments.back().lineJoinStart + segments.back().lineJoinLength == lineJoinEnd) {
            segments.back().displayLength += length;
            segments.back().lineJoinLength += length;
        } else {
            segments.push_back({pos_, length, lineJoinEnd, length, true});
        }
        basis_.lineJoin_.append(basis_.display_, static_cast<std::size_t>(pos_), static_cast<std::size_t>(length));
        pos_ = target;
    }

    LineJoinBasis basis_;
    std::int64_t pos_ = 0;
};

std::optional<LineJoinBasis> LineJoinBasis::fromLines(std::u16string_view text, const std::vector<Line>& lines) {
    return Builder(text, lines.size()).build(lines);
}

std::optional<LineJoinBasis> LineJoinBasis::fromLineMap(std::u16string_view text,
                                                        const std::vector<DocumentBlockLine>& lineMap) {
    std::vector<Line> lines;
    lines.reserve(lineMap.size());
    for (const auto& entry : lineMap) {
        Line line{entry.blockTextOffset, entry.utf16Length, entry.insertedSpaces.value_or(std::vector<std::int64_t>{}),
                  entry.legacyTail, {}};
        if (entry.legacyEdits)
            for (const auto& edit : *entry.legacyEdits) line.edits.push_back({edit.at, edit.length, edit.was});
        lines.push_back(std::move(line));
    }
    return fromLines(text, lines);
}

LineJoinBasis LineJoinBasis::identity(std::u16string_view text) {
    LineJoinBasis basis;
    basis.display_ = text;
    basis.lineJoin_ = text;
    if (!text.empty()) basis.segments_.push_back({0, unitCount(text), 0, unitCount(text), true});
    return basis;
}

std::optional<std::int64_t> LineJoinBasis::scalarStart(std::int64_t offset, std::u16string_view units) {
    if (offset < 0 || offset >= unitCount(units)) return std::nullopt;
    return splitsSurrogatePair(units, offset) ? offset - 1 : offset;
}

std::optional<std::int64_t> LineJoinBasis::lineJoinOffset(std::int64_t displayOffset) const {
    const std::int64_t lineJoinEnd = unitCount(lineJoin_);
    return mapOffset(
        segments_, display_, lineJoin_, displayOffset, [](const Segment& s) { return s.displayStart; },
        [](const Segment& s) { return s.displayLength; }, [](const Segment& s) { return s.lineJoinStart; },
        [](const Segment& s) { return s.lineJoinLength; },
        [&](std::int64_t j) { return j < lineJoinEnd ? std::optional<std::int64_t>(j) : std::nullopt; });
}

std::optional<std::int64_t> LineJoinBasis::displayOffset(std::int64_t lineJoinOffset) const {
    const std::int64_t displayEnd = unitCount(display_);
    return mapOffset(
        segments_, lineJoin_, display_, lineJoinOffset, [](const Segment& s) { return s.lineJoinStart; },
        [](const Segment& s) { return s.lineJoinLength; }, [](const Segment& s) { return s.displayStart; },
        [](const Segment& s) { return s.displayLength; },
        [&](std::int64_t j) -> std::optional<std::int64_t> {
            if (displayEnd == 0) return std::nullopt;
            return j < displayEnd ? j : displayEnd - 1;
        });
}

}  // namespace quillar
