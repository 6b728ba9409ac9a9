#include "Quillar/pdf/objects/PDFIncrementalWriterError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

PDFIncrementalWriterError::PDFIncrementalWriterError(Code code, std::string description, std::string message)
    : Error(std::move(description)), code_(code), message_(std::move(message)) {}

PDFIncrementalWriterError PDFIncrementalWriterError::page(std::string message) {
    auto description = L10nCatalog::formattedText("pdf.writer.error.page", {message});
    return PDFIncrementalWriterError(Code::page, std::move(description), std::move(message));
}

PDFIncrementalWriterError PDFIncrementalWriterError::tooLarge() {
    return PDFIncrementalWriterError(Code::tooLarge, L10nCatalog::localizedText("pdf.writer.error.tooLarge"), {});
}

}  // namespace quillar
