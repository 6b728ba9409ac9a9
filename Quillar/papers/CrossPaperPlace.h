#pragma once
// A hit of the cross-paper search that the user picked: the paper's PDF and where in it to go (a page, an
// annotation, a quote, or a handwriting bucket when there is no page).
#include <optional>
#include <string>

namespace quillar {

struct CrossPaperPlace {
    std::string fileId;
    std::optional<std::string> documentId;  // the Zozudu item key
    std::optional<int> pageIndex;           // 0-based
    std::optional<std::string> annotationId;
    std::optional<std::string> remoteAnnotationId;
    std::optional<std::string> quote;
    std::optional<int> inkBucket;

    bool operator==(const CrossPaperPlace&) const = default;
};

}  // namespace quillar
