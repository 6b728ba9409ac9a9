#pragma once
// Text-level tools for finding a block of a paper again after its structure is rebuilt: the normalised form of block
// text that ignores typography, citation marks and hyphenation, which the library index stores for every block; a
// similarity fingerprint of that form; and the short digest block ids are made of.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

// Superscript digits dropped, compatibility-composed and lower-cased, typographic quotes, dashes and the ellipsis
// made plain, words split by a hyphen at a line end joined, numeric and author-year citations removed, runs of white
// space made one blank and the ends trimmed; a text of 81 characters or more also loses a trailing page number.
// Pure, any thread, time linear in the text.
std::string normalizedBlockText(std::string_view text);
std::u16string normalizedBlockText(std::u16string_view text);

// The first 8 bytes of the SHA-256 digest of the text's UTF-8 bytes as 16 lower-case hexadecimal digits.
std::string sha256Hex16(std::string_view text);

// A 64-bit SimHash of a normalised text: every word (the non-empty pieces between blanks, U+0020 only) and every
// pair of neighbouring words joined by one blank votes with the bits of its FNV-1a hash; bit b is set when more
// votes set it than clear it. None for fewer than 12 words, too few for the bits to mean anything. Texts that
// differ in a few words differ in few bits.
std::optional<std::uint64_t> blockFingerprint(std::string_view normalizedText);

// Each outline node's id mapped to the normalised titles from its top-level ancestor down to itself.
std::unordered_map<std::string, std::vector<std::string>> outlineTitlePaths(
    const std::vector<DocumentOutlineNode>& outline);

// The node with its id and its children's ids renamed through the section id map and its block ids through the
// block id map; ids neither map holds stay.
DocumentOutlineNode remapOutlineNode(const DocumentOutlineNode& node,
                                     const std::unordered_map<std::string, std::string>& sectionIDs,
                                     const std::unordered_map<std::string, std::string>& blockIDs);

// A copy of the structure in which every block's id is derived from its kind, its text and (for headings) the path
// of the section it heads, so that a rebuild gives the same paragraph the same id. Blocks keep their order; each
// gets its section path and fingerprint; references to old block ids and to "heuristic-" section ids follow.
DocumentAST assignStableBlockIDs(const DocumentAST& ast);

// True when the id carries an occurrence number: its block is short or its text repeats.
bool hasOccurrenceNumber(std::string_view id);

}  // namespace quillar
