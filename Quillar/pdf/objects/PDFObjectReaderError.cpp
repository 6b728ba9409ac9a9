#include "Quillar/pdf/objects/PDFObjectReaderError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

std::string describe(PDFObjectReaderError::Code code, const std::string& message) {
    switch (code) {
    case PDFObjectReaderError::Code::malformed:
        return L10nCatalog::formattedText("pdf.reader.error.malformed", {message});
    case PDFObjectReaderError::Code::unsupported:
        return L10nCatalog::formattedText("pdf.reader.error.unsupported", {message});
    case PDFObjectReaderError::Code::encrypted:
        return L10nCatalog::localizedText("pdf.reader.error.encrypted");
    }
    return message;
}

}  // namespace

PDFObjectReaderError::PDFObjectReaderError(Code code, std::string message)
    : Error(describe(code, message)), code_(code), message_(std::move(message)) {}

PDFObjectReaderError PDFObjectReaderError::malformed(std::string message) {
    return PDFObjectReaderError(Code::malformed, std::move(message));
}

PDFObjectReaderError PDFObjectReaderError::unsupported(std::string message) {
    return PDFObjectReaderError(Code::unsupported, std::move(message));
}

PDFObjectReaderError PDFObjectReaderError::encrypted() { return PDFObjectReaderError(Code::encrypted, {}); }

}  // namespace quillar
