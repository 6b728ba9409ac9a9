#pragma once
// The paper's page ink as a PDF pane reads it: its revisions and how many pages hold ink. The reader hands the
// pane its page ink document through this.
#include <cstdint>

namespace quillar {

class PageInkDocument;

class PDFPaneInkDocument {
public:
    virtual ~PDFPaneInkDocument() = default;
    // Raised by every change of a page's drawing.
    virtual std::uint64_t revision() const = 0;
    // Raised by undo, redo and installs.
    virtual std::uint64_t historyRevision() const = 0;
    // The pages with a drawing, read under the document's cache lock.
    virtual std::int64_t cachedPageCount() const = 0;
    // The document whose drawings the pane's canvases show and edit; none for a source that only counts.
    virtual PageInkDocument* pageInkDocument() const { return nullptr; }
};

}  // namespace quillar
