#pragma once
#include <stdexcept>
#include <string>

namespace quillar::platform {

// A PDF file could not be opened by the content parser; the message says why.
class PDFContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quillar::platform
