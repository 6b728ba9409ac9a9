#pragma once
// The error type of the Zozudu layer. The transfer session raises only its HTTP case; the Zozudu client adds the
// cases it needs when it is built.
#include <optional>
#include <string>

#include "Quillar/foundation/diagnostics/Error.h"

namespace quillar {

class ZozuduAPIError : public Error {
public:
    enum class Code { httpError };

    // An HTTP exchange that did not give what was expected; status -1 when there was no usable response.
    static ZozuduAPIError httpError(int statusCode, std::optional<std::string> body);

    Code code() const { return code_; }
    int statusCode() const { return statusCode_; }
    const std::optional<std::string>& body() const { return body_; }

private:
    ZozuduAPIError(Code code, std::string description, int statusCode, std::optional<std::string> body)
        : Error(std::move(description)), code_(code), statusCode_(statusCode), body_(std::move(body)) {}

    Code code_;
    int statusCode_ = 0;
    std::optional<std::string> body_;
};

}  // namespace quillar
