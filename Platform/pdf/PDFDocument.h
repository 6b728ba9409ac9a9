#pragma once
// A PDF document as the reader shows it (poppler). Calls on one document are serialised, so pages of one document
// may be used from several threads; siblings (sibling()) are further poppler documents over the same bytes, each
// with its own lock, for drawing pages in parallel.
#include "Platform/pdf/PDFOutlineItem.h"
#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageText.h"
#include "Platform/pdf/PDFTextMatch.h"
#include "Platform/pdfcontent/PDFContentDocument.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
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

    // Another poppler document over the same bytes (not a copy of them; a document opened from a path opens the file
    // again), with its own lock, sharing this one's page text cache, hidden file annotations and page revisions: a
    // page of each may be drawn at the same time. Throws PDFDocumentError when poppler cannot open it again.
    PDFDocument sibling() const;

    // The page's text (PDFPage::text()), kept for the last 32 pages asked for by this document and its siblings.
    // Throws std::out_of_range for an index at or above pageCount().
    std::shared_ptr<const PDFPageText> pageText(std::size_t index) const;

    // The places of `query` (UTF-8) in the page texts, in page and text order, the next one searched after the end
    // of the last: the two compare under Unicode full case folding only (so "ß" finds "SS", while accents and
    // widths count), and a match is widened to the whole units its folded characters came from. At most `limit`
    // matches; an empty query finds nothing; a stop request ends the search between two pages with what it found.
    std::vector<PDFTextMatch> find(std::string_view query, std::size_t limit, std::stop_token stop = {}) const;

    // Hides the file annotation at `position` in the page's /Annots from render(PDFRenderAnnotations::shown) of this
    // document and its siblings, or, with `hidden` false, gives it back the file's own flags. Whether anything changed:
    // false for a page outside the document, a position that holds no annotation, or no change.
    bool setFileAnnotationHidden(std::size_t pageIndex, std::size_t position, bool hidden);
    // Rises with every change of the page's hidden annotations (0 before the first), shared with the siblings, so
    // that a drawing of the page made at an older revision is known to be stale.
    std::uint64_t pageRevision(std::size_t pageIndex) const;

private:
    explicit PDFDocument(std::shared_ptr<PDFDocumentState> state);
    std::shared_ptr<PDFDocumentState> state_;
};

}  // namespace quillar::platform
