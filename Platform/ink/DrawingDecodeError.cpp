#include "Platform/ink/DrawingDecodeError.h"

namespace quillar::platform::ink {

DrawingDecodeError::DrawingDecodeError(Code code, const std::string& detail)
    : std::runtime_error("ink drawing not read (" + std::string(rawValue(code)) + "): " + detail), code_(code) {}

std::string_view rawValue(DrawingDecodeError::Code code) {
    switch (code) {
        case DrawingDecodeError::Code::foreignFormat: return "foreignFormat";
        case DrawingDecodeError::Code::newerVersion: return "newerVersion";
        case DrawingDecodeError::Code::malformed: return "malformed";
    }
    return "malformed";
}

}  // namespace quillar::platform::ink
