#pragma once
// The tools of the reader's tool rail, stored by their raw values.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

enum class ReaderToolbarTool {
    find,
    highlight,
    sticky,
    inkColor,
    underline,
    rectHighlight,
    highlightPen,
    image,
    freeText,
    annotationList,
    outline,
    readingMode,
    figuresList,
    sync,
};

// Every tool in its declared order.
const std::array<ReaderToolbarTool, 14>& allReaderToolbarTools();
std::string_view rawValue(ReaderToolbarTool tool);
// Exact, case-sensitive match of a raw value.
std::optional<ReaderToolbarTool> readerToolbarToolFromRawValue(std::string_view raw);
// All tools in declared order joined by ",".
std::string defaultReaderToolbarOrderText();

}  // namespace quillar
