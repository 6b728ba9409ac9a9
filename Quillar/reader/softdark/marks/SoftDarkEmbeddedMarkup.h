#pragma once
// The file's own Highlight and Underline annotations as plain marks (kind, line rectangles, colour), which the dark
// page draw paints itself, since the page layer's drawing of them would be darkened with the page.
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFFileAnnotation.h"

namespace quillar {

class SoftDarkEmbeddedMarkup {
public:
    SoftDarkEmbeddedMarkup() = delete;

    // The author text of the marks the system itself writes into PDFs, and the prefix of the user names of the app's
    // mirrored annotations.
    static constexpr const char* systemUserName = "Quillar";
    static constexpr const char* mirroredUserNamePrefix = "lexomir.annotationId";
    // The opacity the system writes its highlights with.
    static constexpr double systemHighlightAlpha = 0.35;

    struct Mark {
        enum class Kind { highlight, underline };
        struct RGB {
            double red = 0, green = 0, blue = 0;
            bool operator==(const RGB&) const = default;
        };
        Kind kind = Kind::highlight;
        std::vector<Rect> quads;  // page space
        RGB rgb;
        bool operator==(const Mark&) const = default;
    };

    // None for the app's mirrored marks, hidden ones, other subtypes, marks without a colour or with alpha 0, and
    // marks without a usable rectangle. A highlight the system wrote ("Quillar") gets back the colour it was given:
    // each component c of the stored colour becomes 1 − (1 − c) / 0.35, clamped to 0 … 1.
    static std::optional<Mark> mark(const platform::PDFFileAnnotation& annotation);
    // The bounds of each whole group of four QuadPoints (a trailing part ignored) that isUsableRect accepts; with
    // fewer than four points, the annotation's rectangle when usable. Empty when nothing is usable.
    static std::vector<Rect> quads(const platform::PDFFileAnnotation& annotation);
};

}  // namespace quillar
