#pragma once
// The documents a manuscript may be dropped as, and handing a dropped one over.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct ManuscriptFormat {
    // One dropped item: its URL and the content types it conforms to (its own and those it inherits).
    struct DroppedItem {
        std::string url;
        std::vector<std::string> contentTypes;
    };

    // Word (DOCX and .doc), OpenDocument text, RTF and Markdown, as MIME types, in the order they are offered.
    static const std::vector<std::string>& droppableTypes();
    static bool isDroppable(const DroppedItem& item);
    // Hands the first item of a droppable type to the completion, in place; with none, the completion gets nothing
    // from the main queue.
    static void loadDroppedDocument(const std::vector<DroppedItem>& items,
                                    std::function<void(std::optional<std::string> url)> completion);
};

}  // namespace quillar
