#pragma once
// The reader's view state of one open paper: pages, pane layout, ink and linking. The open-documents session keeps
// it by file id without looking inside.
#include <optional>
#include <string>

#include "Quillar/reader/ReaderPane.h"

namespace quillar {

struct ReaderDocumentSnapshot {
    int leftPageIndex = 0;
    int rightPageIndex = 0;
    bool dualPaneEnabled = false;
    ReaderPane activePane = ReaderPane::left;
    bool inkEnabled = false;
    std::optional<std::string> leftFileId;
    std::optional<std::string> rightFileId;
    bool pagesLinked = false;
    bool panesSwapped = false;

    bool operator==(const ReaderDocumentSnapshot&) const = default;
};

}  // namespace quillar
