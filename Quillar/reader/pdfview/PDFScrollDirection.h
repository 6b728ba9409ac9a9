#pragma once
// How a PDF pane runs its pages: one page (or spread) at a time, or scrolling down or across.
namespace quillar {

enum class PDFScrollDirection { paged, vertical, horizontal };

}  // namespace quillar
