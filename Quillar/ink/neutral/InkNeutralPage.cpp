#include "Quillar/ink/neutral/InkNeutralPage.h"

#include "Quillar/ink/neutral/InkNeutralRecordFields.h"

namespace quillar {

bool operator==(const InkNeutralPage& a, const InkNeutralPage& b) { return recordsEqual(a, b); }

}  // namespace quillar
