#pragma once
// Small PDFs for the pane's tests, written with TestPDFWriter: Letter pages of Helvetica text whose words can be
// selected, a page of links (an internal one to the third page, web, app-scheme and file addresses) and a page with a
// red square annotation of the file's own.
#include <string>

#include "Platform/geometry/Rect.h"

namespace quillar::test {

struct PDFPaneTestDocuments {
    // `pages` Letter pages; page n (from 1) reads "Page n" in 40 pt at the top, then lines of 14 pt text from
    // y = 660 down, 20 pt apart; line 1 is "alpha bravo charlie delta echo foxtrot".
    static std::string textPages(int pages);
    // Four pages; the first holds four 100 × 20 pt links at the left edge of the page, from the top: to the third
    // page (a named destination whose point is (72, 400)), to "https://example.org/paper", to
    // "quillar-zozudu://open?doc=1" and to "file:///etc/passwd" (page-space rectangles from linkRect()).
    static std::string linkPages();
    static Rect linkRect(int index);
    // One page with text and a red square annotation of the file over squareRect() (page space).
    static std::string annotatedPage();
    static Rect squareRect() { return Rect(300, 300, 200, 200); }

    // The first text line's words: where they lie on their page (page space, y up), from TestPDFWriter's Helvetica.
    static constexpr double firstLineBaseline = 660;
    static constexpr double leftMargin = 72;
};

}  // namespace quillar::test
