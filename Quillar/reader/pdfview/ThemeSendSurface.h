#pragma once
// Where a passage was sent to a research theme from, as usage analytics name it.
namespace quillar {

enum class ThemeSendSurface { pdfSelection, pdfAnnotation, readingSelection, readingMarkup, toolbar, key };

}  // namespace quillar
