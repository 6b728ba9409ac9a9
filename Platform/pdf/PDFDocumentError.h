#pragma once
#include <stdexcept>
#include <string>

namespace quillar::platform {

// A PDF file could not be opened by the page layer; the message says why.
class PDFDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quillar::platform
