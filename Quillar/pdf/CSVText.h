#pragma once
// Tables as CSV or tab-separated text. A table is a list of rows, a row a list of cell texts (UTF-8); rows need
// not have equal lengths and nothing is padded.
#include <string>
#include <vector>

namespace quillar {

using TextTable = std::vector<std::vector<std::string>>;

// Cells joined with ",", every row followed by CR LF. A cell is quoted (its quotes doubled) when it holds a
// comma, a double quote, LF or CR, or starts or ends with white space; an empty cell never is.
std::string csvText(const TextTable& rows);
// The UTF-8 bytes of csvText, after the byte-order mark EF BB BF when asked for.
std::string csvData(const TextTable& rows, bool byteOrderMark);
// Cells joined with a tab, every row followed by LF; tabs and line breaks inside cells become single spaces.
std::string tsvText(const TextTable& rows);

}  // namespace quillar
