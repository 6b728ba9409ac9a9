#pragma once
#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class LocalPDFImportError : public Error {
public:
    enum class Code { invalidPDF, copyFailed };
    explicit LocalPDFImportError(Code code);
    Code code() const { return code_; }
    bool operator==(const LocalPDFImportError& other) const { return code_ == other.code_; }

private:
    Code code_;
};

}  // namespace quillar
