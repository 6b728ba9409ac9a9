#pragma once
// Block ids of structure version 11 that follow from what a block says rather than where the estimator numbered
// it, so that ink placed against a block finds it again when the paper is analysed anew. The text normaliser here
// belongs to version 11 alone; the current structure has its own.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

namespace quillar::ShippedStructure11 {

// Superscript digits removed, compatibility-composed, lower-cased, typographic quotes, dashes and the ellipsis
// folded, a word split by a hyphen and one blank joined, numeric bracket and author-year citations removed with the
// blanks before them, white space runs made one blank and the ends trimmed; a result of 81 characters or more also
// loses one trailing blank and page number of up to four digits.
std::u16string normalizedBlockText(std::u16string_view text);
std::string normalizedBlockText(std::string_view text);

// Gives every block its final id ("b1:" and 16 hex digits of the digest of its kind and normalised text, a heading's
// parent path too, the page and order of a block without text; "#n" added to short texts and repeats), its section
// path and its fingerprint, and rewrites every reference to a block id or to a heading's "heuristic-" outline id.
DocumentAST assignBlockIdentities(const DocumentAST& ast);

using SectionPaths = std::map<std::string, std::vector<std::string>>;

// Stores under the node's id the path above it followed by its normalised title, then walks its children.
void collectSectionPaths(const DocumentOutlineNode& node, const std::vector<std::string>& pathAbove,
                         SectionPaths& paths);

// The node with its id renamed through headingIds, its block ids through renames, and its children likewise.
DocumentOutlineNode remapOutlineNode(const DocumentOutlineNode& node,
                                     const std::map<std::string, std::string>& headingIds,
                                     const std::map<std::string, std::string>& renames);

}  // namespace quillar::ShippedStructure11
