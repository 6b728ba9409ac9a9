#pragma once
// Bytes that do not decode as a drawing. `foreignFormat`: another format altogether (a drawing of another
// program); `newerVersion`: a drawing of this format written by a later version; `malformed`: damaged or
// truncated bytes, or values beyond the limits a drawing keeps.
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillar::platform::ink {

class DrawingDecodeError : public std::runtime_error {
public:
    enum class Code { foreignFormat, newerVersion, malformed };

    DrawingDecodeError(Code code, const std::string& detail);
    Code code() const { return code_; }

private:
    Code code_;
};

std::string_view rawValue(DrawingDecodeError::Code code);  // "foreignFormat", "newerVersion", "malformed"

}  // namespace quillar::platform::ink
