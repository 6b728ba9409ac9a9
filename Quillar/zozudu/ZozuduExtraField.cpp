#include "Quillar/zozudu/ZozuduExtraField.h"

namespace quillar {

using CitationCount = ZozuduExtraField::CitationCount;
QUILLAR_RECORD_EQUALITY_AND_HASH(CitationCount)

}  // namespace quillar
