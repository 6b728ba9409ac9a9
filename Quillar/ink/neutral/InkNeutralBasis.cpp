#include "Quillar/ink/neutral/InkNeutralBasis.h"

#include "Quillar/foundation/records/DataPrecedes.h"
#include "Quillar/ink/neutral/InkNeutralRecordFields.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"

namespace quillar {

bool operator==(const InkNeutralBasis& a, const InkNeutralBasis& b) { return recordsEqual(a, b); }

InkNeutralBasis InkNeutralBasis::preferred(const InkNeutralBasis& a, const InkNeutralBasis& b) {
    if (a == b) return a;
    const auto rankA = ReadingInkBasis::Source(a.source).rank(), rankB = ReadingInkBasis::Source(b.source).rank();
    if (rankA != rankB) return rankA > rankB ? a : b;
    auto bytes = [](const InkNeutralBasis& basis) {
        try {
            return inkNeutralBytes(basis);
        } catch (const RecordCodingError&) {
            return std::string();
        }
    };
    const std::string bytesA = bytes(a), bytesB = bytes(b);
    return dataPrecedes(bytesB, bytesA) ? b : a;
}

}  // namespace quillar
