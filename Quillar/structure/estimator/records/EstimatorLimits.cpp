#include "Quillar/structure/estimator/records/EstimatorLimits.h"

#include <cmath>

#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

namespace quillar::DocumentStructureEstimator {

std::int64_t nearestInteger(double value) { return clampedInteger(std::round(value)); }

}  // namespace quillar::DocumentStructureEstimator
