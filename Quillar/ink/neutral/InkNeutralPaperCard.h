#pragma once
// The paper card as it travels in the neutral ink document: the card's sentences per field, each citing passages
// of the paper by number, and who made it when.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

struct InkNeutralPaperCard {
    struct Sentence {
        std::string text;
        std::vector<std::int64_t> passages;  // numbers of the passages that support it
    };
    struct Passage {
        std::int64_t number = 0;
        std::int64_t page = 0;
        std::string text;
        std::optional<std::string> canon;  // the section kind's name, kept as written
    };

    std::map<std::string, std::vector<Sentence>> fields;  // "question", "method", "data", "findings", "limitations"
    std::vector<Passage> passages;
    std::int64_t dropped = 0;
    std::string modelID;
    TimePoint madeAt;
    std::optional<std::string> contentSha1;

    // The present one when only one is; the later made; `a` when equal; otherwise the one whose sorted-keys
    // encoding sorts first, so the answer does not depend on the order of the two.
    static std::optional<InkNeutralPaperCard> merge(const std::optional<InkNeutralPaperCard>& a,
                                                    const std::optional<InkNeutralPaperCard>& b);
};

bool operator==(const InkNeutralPaperCard::Sentence& a, const InkNeutralPaperCard::Sentence& b);
bool operator==(const InkNeutralPaperCard::Passage& a, const InkNeutralPaperCard::Passage& b);
bool operator==(const InkNeutralPaperCard& a, const InkNeutralPaperCard& b);

}  // namespace quillar
