#pragma once
// Why a record could not be written to or read from its JSON form, and where: the key path names the value
// that failed, such as "ast.blocks[3].kind".
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class RecordCodingError : public Error {
public:
    enum class Code {
        malformedJSON,     // the bytes are not JSON
        missingValue,      // a required key is missing or null
        wrongType,         // a value of another JSON type
        unknownRawValue,   // a text that names no case of an enumeration
        numberOutOfRange,  // an integer or date that does not fit its field
        nonFiniteNumber,   // NaN or an infinity cannot be written
        nestingTooDeep,    // deeper than any record goes
    };

    RecordCodingError(Code code, std::string keyPath);
    Code code() const noexcept { return code_; }
    const std::string& keyPath() const noexcept { return keyPath_; }

private:
    Code code_;
    std::string keyPath_;
};

}  // namespace quillar
