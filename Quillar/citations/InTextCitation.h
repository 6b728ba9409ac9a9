#pragma once
// Bracketed numeric citations in running text, such as [3], [1, 4], [2–5] or [1; 3-5, 9]: where each stands, which
// reference numbers it cites and what it says. A pure function of the text; any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

struct InTextCitation {
    TextRange range;                    // UTF-16 units of the searched text, "[" to "]" inclusive
    std::vector<std::int64_t> numbers;  // lists and ranges expanded, first occurrences in order; 1 to 30 of them
    std::string text;                   // the matched text, brackets included

    bool operator==(const InTextCitation&) const = default;

    // The citations of a text, left to right. A bracket whose numbers expand to none, or to more than 30, is none.
    static std::vector<InTextCitation> parseBracketed(std::u16string_view text);
    static std::vector<InTextCitation> parseBracketed(std::string_view utf8Text);
    // The numbers a body (the text between the brackets) cites: pieces split at commas and semicolons, each a
    // number or an ascending range of at most 30 numbers written with a hyphen or a dash; pieces that do not read
    // as such are dropped, and repeated numbers kept once.
    static std::vector<std::int64_t> expandNumberList(std::u16string_view body);
};

std::size_t hashValue(const InTextCitation& citation);

}  // namespace quillar

template <>
struct std::hash<quillar::InTextCitation> {
    std::size_t operator()(const quillar::InTextCitation& citation) const { return hashValue(citation); }
};
