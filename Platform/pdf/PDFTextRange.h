#pragma once
#include <cstddef>

namespace quillar::platform {

// A half-open range of UTF-16 units of a page text.
struct PDFTextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const PDFTextRange&) const = default;
};

}  // namespace quillar::platform
