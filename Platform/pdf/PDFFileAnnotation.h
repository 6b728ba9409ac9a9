#pragma once
// An annotation written in the PDF file itself (not one of the reader's own), as its dictionary says.
#include "Platform/geometry/Rect.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

struct PDFFileAnnotation {
    struct RGB {
        double red = 0, green = 0, blue = 0;  // 0…1
        bool operator==(const RGB&) const = default;
    };

    std::size_t position = 0;             // index in the page's /Annots, the key for hiding it
    std::string subtype;                  // /Subtype without its slash, e.g. "Highlight"
    std::optional<std::string> name;      // /NM
    std::optional<std::string> userName;  // /T
    std::optional<RGB> rgb;               // /C: grey, RGB or CMYK turned into RGB; none when absent or empty
    double alpha = 1;                     // /CA, 1 when absent
    std::vector<Point> quadPoints;        // /QuadPoints, every whole point in order (page space)
    Rect rect;                            // /Rect, page space, standardised
    // The file's Hidden flag (/F bit 2), or hidden by the reader (PDFDocument::setFileAnnotationHidden).
    bool hidden = false;

    bool operator==(const PDFFileAnnotation&) const = default;
};

}  // namespace quillar::platform
