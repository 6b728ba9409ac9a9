#include "Quillar/manuscripts/ManuscriptFormat.h"

#include <algorithm>

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

const std::vector<std::string>& ManuscriptFormat::droppableTypes() {
    static const std::vector<std::string> types = {
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.oasis.opendocument.text",
        "application/rtf",
        "application/msword",
        "text/markdown",
    };
    return types;
}

bool ManuscriptFormat::isDroppable(const DroppedItem& item) {
    const auto& types = droppableTypes();
    return std::any_of(item.contentTypes.begin(), item.contentTypes.end(),
                       [&](const std::string& type) { return std::find(types.begin(), types.end(), type) != types.end(); });
}

void ManuscriptFormat::loadDroppedDocument(const std::vector<DroppedItem>& items,
                                           std::function<void(std::optional<std::string> url)> completion) {
    const auto found = std::find_if(items.begin(), items.end(), isDroppable);
    if (found != items.end()) {
        completion(found->url);
        return;
    }
    MainQueue::shared().post([completion = std::move(completion)] { completion(std::nullopt); });
}

}  // namespace quillar
