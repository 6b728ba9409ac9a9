#pragma once
#include "Platform/pdf/PDFDestination.h"

#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

// One item of a document's outline (bookmarks), with its children in order.
struct PDFOutlineItem {
    std::optional<std::string> label;  // UTF-8, as written (not trimmed)
    // Absent when the item leads nowhere in this document (no destination, another kind of action, a page the
    // document does not hold, a name it cannot resolve).
    std::optional<PDFDestination> destination;
    std::vector<PDFOutlineItem> children;
    bool operator==(const PDFOutlineItem&) const = default;
};

}  // namespace quillar::platform
