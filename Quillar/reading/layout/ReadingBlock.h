#pragma once
// One row of a reading-mode layout: a heading, paragraph, display equation, figure, table or reference entry made
// from a block of the paper's structure, in laid-out order. Offsets in its span lists count UTF-16 units.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/reading/layout/ReadingBlockKind.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar {

struct ReadingBlock {
    std::string id;  // "rb-" + the structure block's id (the caption's for a captioned float)
    ReadingBlockKind kind;
    std::optional<std::string> text;
    std::int64_t sourcePage = 1;  // page of the source block's first quad, counted from 1
    std::string sourceBlockID;
    std::int64_t logicalPosition = 0;  // index in the laid-out list
    bool continuesIntoNext = false;    // a paragraph cut by a page or column break
    std::optional<std::string> captionText;       // figures and tables
    std::optional<std::string> captionBlockID;    // figures and tables
    std::optional<std::int64_t> captionSourcePage;  // figures and tables, counted from 1
    std::optional<std::string> equationNumber;    // display equations: "(12)"
    std::vector<DocumentInlineMathSpan> inlineMath;
    std::vector<DocumentLineCrop> lineCrops;
    std::int64_t droppedGlyphs = 0;
    std::vector<DocumentScriptRun> scripts;
    std::vector<DocumentScriptRun> captionScripts;        // clipped to captionText
    std::vector<DocumentLineCrop> captionLineCrops;       // clipped to captionText
    std::vector<DocumentInlineMathSpan> captionInlineMath;  // clipped to captionText
    bool isVerbatim = false;
    std::optional<std::string> floatText;  // text printed inside the float, pieces joined by line feeds

    // Display equation, figure, table or translation: rows shown as cards rather than as text lines.
    bool isCardKind() const {
        return kind == ReadingBlockKind::displayEquation || kind == ReadingBlockKind::figure ||
               kind == ReadingBlockKind::table || kind == ReadingBlockKind::translation;
    }
    bool operator==(const ReadingBlock&) const = default;
};

}  // namespace quillar
