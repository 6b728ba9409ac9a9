#include "Quillar/foundation/concurrency/CancellationError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

CancellationError::CancellationError() : Error(L10nCatalog::localizedText("common.error.cancelled")) {}

}  // namespace quillar
