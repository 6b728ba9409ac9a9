#include "Quillar/papers/PaperCardPushQueue.h"

#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

bool isLocalReference(const std::string& key) { return key.starts_with("local:") || key.starts_with("local-"); }

}  // namespace

std::optional<std::string> PaperCardPushQueue::zozuduTarget(const std::string& itemKey,
                                                            const std::optional<std::string>& attachmentKey,
                                                            bool localOnly) {
    if (localOnly || !attachmentKey) return std::nullopt;
    const auto item = trimmingWhitespaceAndNewlines(std::string_view(itemKey));
    const auto attachment = trimmingWhitespaceAndNewlines(std::string_view(*attachmentKey));
    if (item.empty() || attachment.empty() || isLocalReference(item) || isLocalReference(attachment))
        return std::nullopt;
    return attachment;
}

}  // namespace quillar
