#pragma once
// Reading mode's layout of a paper: from the document structure to the blocks the reader shows. Pure functions.
#include <optional>
#include <string>

#include "Platform/geometry/Rect.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar::ReadingModeLayoutEngine {

// A caption's text without its trailing lines that lie inside the figure's region (a caption the figure's box
// swallowed in part). The text is cut before line k when the caption has a line-map entry per quad, its first line
// lies outside the region, and line k and every later line lie inside it on the first line's page; the cut text is
// trimmed. The whole text when nothing qualifies or the cut leaves nothing; none when the caption has no text.
std::optional<std::string> captionTextOutsideRegion(const DocumentBlock& caption, const std::optional<Rect>& region);

}  // namespace quillar::ReadingModeLayoutEngine
