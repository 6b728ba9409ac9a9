#pragma once
// Markdown text for exported notes and indexes. The element operations here write user text on one line, so that a
// caption or title never breaks a heading, a link or a table row. Every operation is a pure function.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/text/Regex.h"

namespace quillar::MarkdownWriter {

// Every run of white space, line breaks included; compiled once on first use.
const Regex& whitespaceRuns();

// The text as the elements write it: "|" escaped as "\|", every run of white space turned into one space, and
// spaces and tabs trimmed from both ends.
std::string oneLine(std::string_view text);

// "[" title "](" address ")": the title on one line, and spaces and parentheses of the address percent-escaped.
std::string link(std::string_view title, std::string_view address);
// "#" repeated by the level clamped to 1…6, a space, the title on one line, and a blank line.
std::string heading(std::int64_t level, std::string_view title);
// A header line, the separator line and one line per row; rows keep their own number of cells.
std::string table(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows);

}  // namespace quillar::MarkdownWriter
