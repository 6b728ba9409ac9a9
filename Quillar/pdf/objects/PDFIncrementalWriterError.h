#pragma once
// Failures of the incremental writer's own checks: a page or catalog that cannot be rewritten (the whole
// message is carried), or an offset or generation too large for the cross-reference section kind.
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class PDFIncrementalWriterError : public Error {
public:
    enum class Code { page, tooLarge };

    static PDFIncrementalWriterError page(std::string message);
    static PDFIncrementalWriterError tooLarge();

    Code code() const { return code_; }
    const std::string& message() const { return message_; }
    bool operator==(const PDFIncrementalWriterError& other) const {
        return code_ == other.code_ && message_ == other.message_;
    }

private:
    PDFIncrementalWriterError(Code code, std::string description, std::string message);
    Code code_;
    std::string message_;
};

}  // namespace quillar
