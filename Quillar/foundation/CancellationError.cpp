#include "Quillar/foundation/CancellationError.h"

#include "Quillar/foundation/L10nCatalog.h"

namespace quillar {

CancellationError::CancellationError() : Error(L10nCatalog::localizedText("common.error.cancelled")) {}

}  // namespace quillar
