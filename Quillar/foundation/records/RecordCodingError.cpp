#include "Quillar/foundation/records/RecordCodingError.h"

#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

namespace {

const char* catalogueKey(RecordCodingError::Code code) {
    switch (code) {
        case RecordCodingError::Code::malformedJSON: return "record.coding.malformed_json";
        case RecordCodingError::Code::missingValue: return "record.coding.missing_value";
        case RecordCodingError::Code::wrongType: return "record.coding.wrong_type";
        case RecordCodingError::Code::unknownRawValue: return "record.coding.unknown_raw_value";
        case RecordCodingError::Code::numberOutOfRange: return "record.coding.number_out_of_range";
        case RecordCodingError::Code::nonFiniteNumber: return "record.coding.non_finite_number";
        case RecordCodingError::Code::nestingTooDeep: return "record.coding.nesting_too_deep";
    }
    return "record.coding.malformed_json";
}

}  // namespace

RecordCodingError::RecordCodingError(Code code, std::string keyPath)
    : Error(L10nCatalog::formattedText(catalogueKey(code), {keyPath.empty() ? L10nCatalog::localizedText("record.coding.top_level") : keyPath})),
      code_(code),
      keyPath_(std::move(keyPath)) {}

}  // namespace quillar
