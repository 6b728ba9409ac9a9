#include "Quillar/ink/neutral/InkNeutralPaperCard.h"

#include "Quillar/foundation/records/DataPrecedes.h"
#include "Quillar/ink/neutral/InkNeutralRecordFields.h"

namespace quillar {

namespace {

// A card that cannot be written (a number JSON cannot hold) compares as no bytes at all.
std::string cardBytes(const InkNeutralPaperCard& card) {
    try {
        return inkNeutralBytes(card);
    } catch (const RecordCodingError&) {
        return {};
    }
}

}  // namespace

bool operator==(const InkNeutralPaperCard::Sentence& a, const InkNeutralPaperCard::Sentence& b) {
    return recordsEqual(a, b);
}
bool operator==(const InkNeutralPaperCard::Passage& a, const InkNeutralPaperCard::Passage& b) {
    return recordsEqual(a, b);
}
bool operator==(const InkNeutralPaperCard& a, const InkNeutralPaperCard& b) { return recordsEqual(a, b); }

std::optional<InkNeutralPaperCard> InkNeutralPaperCard::merge(const std::optional<InkNeutralPaperCard>& a,
                                                              const std::optional<InkNeutralPaperCard>& b) {
    if (!a) return b;
    if (!b) return a;
    if (a->madeAt != b->madeAt) return a->madeAt > b->madeAt ? a : b;
    if (*a == *b) return a;
    return dataPrecedes(cardBytes(*a), cardBytes(*b)) ? a : b;
}

}  // namespace quillar
