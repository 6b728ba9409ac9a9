#pragma once
// A bracketed numeric citation in running text, such as [3], [1, 4], [2–5] or [1; 3-5, 9]: where it stands, the
// reference numbers it cites and its text. Finding them is a pure function of the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct InTextCitation {
    TextRange range;                    // UTF-16 range of the whole citation, brackets included
    std::vector<std::int64_t> numbers;  // lists and ranges expanded, duplicates removed, first appearance first; 1–30
    std::string text;                   // the matched text, brackets included

    // The citations of a text, left to right. A body that yields no number, or more than 30, gives no citation.
    static std::vector<InTextCitation> parseBracketed(std::u16string_view text);
    // The numbers a citation body (the text between the brackets) cites: pieces between commas and semicolons are
    // single numbers or ascending ranges of at most 30 numbers; anything else in a piece drops that piece.
    static std::vector<std::int64_t> expandNumberList(std::u16string_view body);

    bool operator==(const InTextCitation&) const = default;
};

std::size_t hashValue(const InTextCitation& citation);

}  // namespace quillar

template <>
struct std::hash<quillar::InTextCitation> {
    std::size_t operator()(const quillar::InTextCitation& citation) const { return quillar::hashValue(citation); }
};
