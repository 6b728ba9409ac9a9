#include "Quillar/pdf/CSVText.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// Whether the character (grapheme cluster) at `range` is white space, judged by its first scalar.
bool isWhitespaceCharacter(std::u16string_view units, TextRange range) {
    UChar32 c;
    std::size_t at = range.location;
    U16_NEXT(units.data(), at, range.end(), c);
    return u_isUWhiteSpace(c);
}

bool startsOrEndsWithWhitespace(const std::string& cell) {
    const std::u16string units = utf16(cell);
    const auto characters = graphemeRanges(units);
    if (characters.empty()) return false;
    return isWhitespaceCharacter(units, characters.front()) || isWhitespaceCharacter(units, characters.back());
}

std::string csvCell(const std::string& cell) {
    if (cell.empty()) return cell;
    const bool quoted = cell.find_first_of(",\"\n\r") != std::string::npos || startsOrEndsWithWhitespace(cell);
    if (!quoted) return cell;
    std::string out = "\"";
    for (char c : cell) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string tsvCell(const std::string& cell) {
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == '\r' && i + 1 < cell.size() && cell[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
    }
    return out;
}

template <typename Cell>
std::string joined(const TextTable& rows, char cellSeparator, std::string_view rowEnd, Cell cell) {
    std::string out;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += cellSeparator;
            out += cell(row[i]);
        }
        out += rowEnd;
    }
    return out;
}

}  // namespace

std::string csvText(const TextTable& rows) { return joined(rows, ',', "\r\n", csvCell); }

std::string csvData(const TextTable& rows, bool byteOrderMark) {
    return (byteOrderMark ? std::string("\xEF\xBB\xBF") : std::string()) + csvText(rows);
}

std::string tsvText(const TextTable& rows) { return joined(rows, '\t', "\n", tsvCell); }

}  // namespace quillar
