#pragma once
// Where a paper's cards go in the Zozudu library: the key of the paper's attachment they are kept under.
#include <optional>
#include <string>

namespace quillar {

struct PaperCardPushQueue {
    // The attachment key trimmed, when the paper is not local-only and both keys are non-blank Zozudu keys (not
    // "local:" or "local-" references); else none.
    static std::optional<std::string> zozuduTarget(const std::string& itemKey,
                                                   const std::optional<std::string>& attachmentKey, bool localOnly);
};

}  // namespace quillar
