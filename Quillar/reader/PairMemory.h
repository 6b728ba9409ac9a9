#pragma once
// What is remembered of a paper last read side by side with a partner: the partner, the pane the paper was in,
// the pages of both (0-based), whether the panes were swapped and their pages linked, and whether the layout had
// two panes.
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reader/ReaderPane.h"

namespace quillar {

struct PairPartner {
    std::string fileId;
    std::optional<std::string> libraryId;
    std::optional<std::string> groupId;
    bool operator==(const PairPartner&) const = default;
};

struct PairMemory {
    std::optional<PairPartner> partner;
    ReaderPane pane = ReaderPane::left;
    bool panesSwapped = false;
    int page = 0;
    int partnerPage = 0;
    bool pagesLinked = false;
    bool dual = true;
    TimePoint updatedAt;
    bool operator==(const PairMemory&) const = default;
};

}  // namespace quillar
