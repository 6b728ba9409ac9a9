#pragma once
// The direction in which spreads follow each other.

namespace quillar {

enum class PDFDisplayDirection { vertical, horizontal };

}  // namespace quillar
