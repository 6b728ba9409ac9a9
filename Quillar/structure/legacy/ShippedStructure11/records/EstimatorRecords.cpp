#include "Quillar/structure/legacy/ShippedStructure11/records/EstimatorRecords.h"

#include "Quillar/foundation/records/Hasher.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

std::size_t hashValue(const InlineMathRun& run) {
    Hasher hasher;
    hasher.combine(std::uint64_t(run.textOffset));
    hasher.combine(std::uint64_t(run.utf16Length));
    hasher.combine(std::uint64_t(quillar::hashValue(run.quad)));
    return hasher.finalize();
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
