#pragma once
// One row of a reading-mode layout, as far as reading ink reads it: its id, kind, the structure block it shows and
// the page that block starts on, and its text and caption.
#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

enum class ReadingBlockKind { heading, paragraph, displayEquation, figure, table, reference, translation };

struct ReadingBlock {
    std::string id;
    ReadingBlockKind kind = ReadingBlockKind::paragraph;
    std::int64_t headingLevel = 0;  // heading only
    std::string sourceBlockID;
    std::int64_t sourcePage = 0;
    std::optional<std::string> text;
    std::optional<std::string> captionText;

    // Display equation, figure, table or translation: rows shown as cards rather than as text lines.
    bool isCardKind() const {
        return kind == ReadingBlockKind::displayEquation || kind == ReadingBlockKind::figure ||
               kind == ReadingBlockKind::table || kind == ReadingBlockKind::translation;
    }
    bool operator==(const ReadingBlock&) const = default;
};

}  // namespace quillar
