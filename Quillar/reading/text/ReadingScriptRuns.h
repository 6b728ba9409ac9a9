#pragma once
// Superscript and subscript runs of a block's text drawn smaller and raised or lowered in reading text.
#include <string_view>
#include <vector>

#include "Quillar/reading/text/ReadingAttributedText.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar::ReadingScriptRuns {

// Sets, over each run's whole characters, the base font at 0.7 × its size and a baseline offset of +0.28 × the
// base size (superscript) or −0.07 × (subscript). Run offsets are UTF-16 units of `plain`, the text the attributed
// text was made from; a run past the end is skipped, one reaching past it cut; later runs win where they overlap.
void apply(const std::vector<DocumentScriptRun>& runs, ReadingAttributedText& text, std::u16string_view plain,
           const ReadingAttributedText::Font& baseFont);

}  // namespace quillar::ReadingScriptRuns
