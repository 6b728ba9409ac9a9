#pragma once
// Whether the pages are shown light or dark (soft-dark), for the look of the marks drawn over them.

namespace quillar {

enum class PDFPageAppearance { light, dark };

}  // namespace quillar
