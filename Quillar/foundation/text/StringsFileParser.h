#pragma once
// Reads a "Localizable.strings" table: the property-list text form of a dictionary of texts,
//   /* comment */ "key" = "text";   // comment
// in UTF-8 (or UTF-16 with a byte-order mark), with the usual escapes (\" \\ \n \t \r \U0041 and octal).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

// The pairs of the file, or none when the file is not such a dictionary (a later duplicate key wins).
std::optional<std::map<std::string, std::string>> parseStringsFile(std::string_view bytes);

}  // namespace quillar
