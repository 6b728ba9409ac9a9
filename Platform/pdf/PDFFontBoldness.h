#pragma once
// Internal to the page layer: which fonts of a page say they are bold. Include only from .cpp files here.
#include "Platform/pdf/PDFDocumentState.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillar::platform {

// The font name poppler reports for a /BaseFont: a subset tag (capital letters and "+") taken off the front.
std::string_view fontNameWithoutSubsetTag(std::string_view baseFont);

// Whether each font the page draws with is bold, by the name poppler reports for it. A font is bold when its
// embedded program says so (TeX bold fonts say so only there), else when its descriptor has /FontWeight 600 or
// more or the ForceBold flag; two fonts of one name are bold when either is. Fonts are looked for in the page's
// resources and in those of the forms it draws, within fixed bounds. The caller holds the document's lock.
std::unordered_map<std::string, bool> pageFontBoldness(PDFDocumentState& state, std::size_t pageIndex);

}  // namespace quillar::platform
