#include "Quillar/library/import/local/LocalPDFImportError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

LocalPDFImportError::LocalPDFImportError(Code code)
    : Error(L10nCatalog::localizedText(code == Code::invalidPDF ? "import.error.invalid_pdf" : "import.error.copy_failed")),
      code_(code) {}

}  // namespace quillar
