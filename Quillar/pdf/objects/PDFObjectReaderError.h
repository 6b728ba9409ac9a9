#pragma once
// The one error of the own PDF reading path: a file that breaks the syntax or its own cross-references
// (malformed), one that uses what the reader does not handle or exceeds a limit (unsupported), or an
// encrypted one. The message is a short English phrase that names what failed; the localized description
// wraps it for display.
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class PDFObjectReaderError : public Error {
public:
    enum class Code { malformed, unsupported, encrypted };

    static PDFObjectReaderError malformed(std::string message);
    static PDFObjectReaderError unsupported(std::string message);
    static PDFObjectReaderError encrypted();

    Code code() const { return code_; }
    // Empty for `encrypted`.
    const std::string& message() const { return message_; }

    bool operator==(const PDFObjectReaderError& other) const {
        return code_ == other.code_ && message_ == other.message_;
    }

private:
    PDFObjectReaderError(Code code, std::string message);
    Code code_;
    std::string message_;
};

}  // namespace quillar
