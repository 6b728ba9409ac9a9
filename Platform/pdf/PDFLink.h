#pragma once
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFDestination.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillar::platform {

// A link area of a page and where it leads.
struct PDFLink {
    // An address written in the file, as text. Page content is outside input: open it only through
    // isOpenableURI().
    struct URI {
        std::string text;
        bool operator==(const URI&) const = default;
    };
    // A link no caller may follow: Launch, JavaScript, a destination in another file (GoToR) or any other action.
    struct Ignored {
        bool operator==(const Ignored&) const = default;
    };
    using Target = std::variant<PDFDestination, URI, Ignored>;

    Rect rect;  // page space
    Target target;

    // Whether an address from a page may be handed to the desktop's opener on a click: http, https and mailto only,
    // never a file or one of the system's own schemes.
    static bool isOpenableURI(std::string_view uri);

    bool operator==(const PDFLink&) const = default;
};

}  // namespace quillar::platform
