#include "Quillar/annotations/StructuralAnchor.h"

namespace quillar {

using StructuralAnchorTextRange = StructuralAnchor::TextRange;
using StructuralAnchorTextQuote = StructuralAnchor::TextQuote;
QUILLAR_RECORD_EQUALITY_AND_HASH(StructuralAnchorTextRange)
QUILLAR_RECORD_EQUALITY_AND_HASH(StructuralAnchorTextQuote)
QUILLAR_RECORD_EQUALITY_AND_HASH(StructuralAnchor)

}  // namespace quillar
