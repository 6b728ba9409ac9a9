#pragma once
// Base names for files and folders made from text nobody chose as a file name (paper titles, caption labels).
// Callers add the extension. A "character" here is a user-perceived character (grapheme cluster).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

// Names are cut to this many characters…
inline constexpr std::size_t maxFileBaseNameCharacters = 80;
// …and then to at most this many UTF-8 bytes, at a character boundary, so that a suffix and an extension still fit
// within the 255-byte file-name limit.
inline constexpr std::size_t maxFileBaseNameBytes = 200;

// The text cut to at most `maxFileBaseNameCharacters` characters and `maxFileBaseNameBytes` UTF-8 bytes, never
// inside a character.
std::string cutToFileNameLength(std::string_view text);

// A non-empty base name every file system accepts: the characters \ / : * ? " < > | , controls, format characters
// and line breaks become spaces, white-space runs one space, trailing full stops go, the result is cut to length and
// trimmed of spaces; "paper" when nothing is left.
std::string safeFileBaseName(std::string_view text);
// safeFileBaseName of each text, then made unique with uniqueFileNames.
std::vector<std::string> safeFileBaseNames(const std::vector<std::string>& texts);

// The names in the same order, distinct when compared lower-cased. Walking the list, a name already given to an
// earlier entry gets "-" and the smallest m ≥ 2 that makes it free: Table 3, Table 3, Table 3 give Table 3,
// Table 3-2, Table 3-3, and Table 3, Table 3, Table 3-2 give Table 3, Table 3-2, Table 3-2-2.
std::vector<std::string> uniqueFileNames(const std::vector<std::string>& names);

}  // namespace quillar
