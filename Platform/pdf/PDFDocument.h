#pragma once
// A PDF document as the reader shows it (poppler). Calls on one document are serialised, so pages of one document
// may be used from several threads.
#include "Platform/pdf/PDFOutlineItem.h"
#include "Platform/pdf/PDFPage.h"
#include "Platform/pdfcontent/PDFContentDocument.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

class PDFDocument {
public:
    // Throws PDFDocumentError when the data is not a PDF the layer can open (a password other than the empty
    // one included).
    static PDFDocument open(const std::filesystem::path& path);
    static PDFDocument fromBytes(std::string bytes);

    std::size_t pageCount() const;
    // From now on every page text read (text() or attributedText()) is kept, up to about 96 MB, so that reading a
    // page's text again costs no second pass over its content: for a caller that goes through the pages more than
    // once, such as the structure build.
    void keepPageTexts();
    // Throws std::out_of_range for an index at or above pageCount().
    PDFPage page(std::size_t index) const;
    // The content parser's reading of the same file, which this document also reads its page boxes from, so that a
    // caller that scans the pages' content opens the file once; nullopt when the parser cannot read it. The two
    // share one parser, which has one user at a time: use it only on the thread that uses this document.
    std::optional<PDFContentDocument> contentDocument() const;

    // The outline's top items in order; empty when the document has none. A hostile outline is cut off: items
    // below the 64th level and after the 100,000th are left out, so a cycle ends there.
    std::vector<PDFOutlineItem> outline() const;
    static constexpr int maximumOutlineDepth = 64;
    static constexpr std::size_t maximumOutlineItems = 100000;

private:
    explicit PDFDocument(std::shared_ptr<PDFDocumentState> state);
    std::shared_ptr<PDFDocumentState> state_;
};

}  // namespace quillar::platform
