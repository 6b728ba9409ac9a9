#pragma once
// A paper's remembered partner, opened beside it with the panes, link and pages it had.
#include <optional>

#include "Quillar/library/OpenPaper.h"
#include "Quillar/reader/ReaderPane.h"

namespace quillar {

struct RememberedPair {
    OpenPaper partner;
    ReaderPane pane = ReaderPane::left;
    bool panesSwapped = false;
    bool pagesLinked = false;
    std::optional<int> page;
    int partnerPage = 0;
};

}  // namespace quillar
