#pragma once
// The correspondence between a block's display text and its line-join text: the block text as an earlier
// joining of its PDF lines produced it. Lines may have single spaces inserted (the display text has them,
// the line-join text does not), runs replaced by what an earlier joining wrote there (legacy edits), and a
// different text after them in place of the display text's separator (legacy tail). Handwriting and marks
// anchored against one text are mapped onto the other through this basis. All offsets and lengths are
// UTF-16 units.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct DocumentBlockLine;

class LineJoinBasis {
public:
    // A run of the display text and the run of the line-join text that stands for it. A copy has equal
    // lengths and the same units on both sides; any other segment replaces its display run (either run
    // may be empty).
    struct Segment {
        std::int64_t displayStart = 0;
        std::int64_t displayLength = 0;
        std::int64_t lineJoinStart = 0;
        std::int64_t lineJoinLength = 0;
        bool isCopy = false;
        bool operator==(const Segment&) const = default;
    };

    struct Edit {
        std::int64_t at = 0;      // offset within the line
        std::int64_t length = 0;  // display units replaced
        std::string was;          // what the line-join text has there
        bool operator==(const Edit&) const = default;
    };

    struct Line {
        std::int64_t offset = 0;  // where the line lies in the display text
        std::int64_t length = 0;
        std::vector<std::int64_t> insertedSpaces;  // offsets within the line of spaces the line-join text lacks
        std::optional<std::string> legacyTail;     // what the line-join text has between this line and the next
        std::vector<Edit> edits;
        bool operator==(const Line&) const = default;
    };

    // None when the lines do not fit the text: out of order or overlapping, reaching past the text, splitting a
    // surrogate pair, pieces of a line out of order or past the line, an inserted space not on a space, or a
    // legacy tail on the last line. No lines give the identity.
    static std::optional<LineJoinBasis> fromLines(std::u16string_view text, const std::vector<Line>& lines);
    static std::optional<LineJoinBasis> fromLineMap(std::u16string_view text, const std::vector<DocumentBlockLine>& lineMap);
    static LineJoinBasis identity(std::u16string_view text);

    // An offset of one text mapped onto the other; none outside the text or where no segment covers it. An
    // offset inside a replaced run maps to the same position in the replacement, clamped to its last unit; a
    // run present on one side only maps to where it stands on the other. A result never splits a surrogate pair.
    std::optional<std::int64_t> lineJoinOffset(std::int64_t displayOffset) const;
    std::optional<std::int64_t> displayOffset(std::int64_t lineJoinOffset) const;

    // `offset` moved back to the start of the scalar it falls in; none outside 0 ..< units.size().
    static std::optional<std::int64_t> scalarStart(std::int64_t offset, std::u16string_view units);

    const std::u16string& display() const { return display_; }
    const std::u16string& lineJoin() const { return lineJoin_; }
    std::string displayText() const { return utf8(display_); }
    std::string lineJoinText() const { return utf8(lineJoin_); }
    bool isIdentity() const { return isIdentity_; }
    const std::vector<Segment>& segments() const { return segments_; }
    // For each line, the range its own text occupies in the line-join text.
    const std::vector<TextRange>& lineJoinLineRanges() const { return lineJoinLineRanges_; }

    bool operator==(const LineJoinBasis& other) const {
        return display_ == other.display_ && lineJoin_ == other.lineJoin_ && segments_ == other.segments_;
    }

private:
    class Builder;
    std::u16string display_;
    std::u16string lineJoin_;
    bool isIdentity_ = true;
    std::vector<Segment> segments_;
    std::vector<TextRange> lineJoinLineRanges_;
};

}  // namespace quillar
