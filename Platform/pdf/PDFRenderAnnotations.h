#pragma once
#include <cstdint>

namespace quillar::platform {

// What a drawing of a page shows of the file's own annotations.
enum class PDFRenderAnnotations : std::uint8_t {
    shown,  // as a viewer shows them, less those the reader hides (PDFDocument::setFileAnnotationHidden)
    none,   // the page's content alone, as printed without annotations (the dark bake paints marks itself)
};

}  // namespace quillar::platform
