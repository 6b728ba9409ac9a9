#pragma once
// Small texts of the reader's status row, page footer and tool rail. Pure: nothing is kept.
#include <cstdint>
#include <optional>
#include <string>

namespace quillar {

struct ReaderStatusText {
    struct PageLabels {
        std::string compact;  // "p.3/12"
        std::string spaced;   // "3 / 12"
        bool operator==(const PageLabels&) const = default;
    };

    // None below one page. The page shown is clamped into the document (index below 1 shows page 1); plain
    // decimal digits, not catalogue texts.
    static std::optional<PageLabels> pageLabels(std::int64_t pageIndex, std::int64_t pageCount);
    // The annotation count and, unless annotationsOnly, " · " and the ink page count (even when 0).
    static std::string annotationSummary(std::int64_t annotations, std::int64_t inkPages, bool annotationsOnly);
};

}  // namespace quillar
