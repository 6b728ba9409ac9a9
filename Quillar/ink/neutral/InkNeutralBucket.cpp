#include "Quillar/ink/neutral/InkNeutralBucket.h"

#include "Quillar/ink/neutral/InkNeutralRecordFields.h"

namespace quillar {

bool operator==(const InkNeutralBucket& a, const InkNeutralBucket& b) { return recordsEqual(a, b); }

}  // namespace quillar
