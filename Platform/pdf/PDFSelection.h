#pragma once
// Selected text of a document: per page, sorted UTF-16 ranges of that page's text (PDFPage::text()). A value; it
// keeps the page texts it refers to. Made by PDFPage (selection…) and joined with add().
#include "Platform/geometry/Rect.h"
#include "Platform/pdf/PDFPageText.h"
#include "Platform/pdf/PDFTextRange.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

class PDFSelection {
public:
    PDFSelection() = default;
    // The ranges are clipped to the text, sorted, and joined where they overlap or touch; empty ones are dropped.
    PDFSelection(std::size_t pageIndex, std::shared_ptr<const PDFPageText> text, std::vector<PDFTextRange> ranges);

    bool isEmpty() const { return pages_.empty(); }
    // The pages that hold selected text, in order.
    std::vector<std::size_t> pages() const;
    // The page's ranges in text order; none for a page without selected text.
    std::vector<PDFTextRange> ranges(std::size_t pageIndex) const;
    // The text of the page the selection refers to; null for a page without selected text.
    std::shared_ptr<const PDFPageText> pageText(std::size_t pageIndex) const;

    // The selected text: the ranges in order, a line feed between two ranges and between two pages.
    std::u16string string() const;
    std::string utf8String() const;
    // The selection cut at the lines of its page texts (PDFPageText::lines()): one selection per page and line that
    // holds selected text, in page and line order; line breaks fall out.
    std::vector<PDFSelection> selectionsByLine() const;
    // The union of the bounds of the selected units on the page (page space); null when none has bounds.
    Rect bounds(std::size_t pageIndex) const;

    // The number of selected UTF-16 units on the given pages (pages repeated count again).
    std::size_t characterCount(const std::vector<std::size_t>& pageIndices) const;
    // Whether the selection is small enough to translate at once: on one or two pages, 1 to 3000 units.
    bool fitsTranslationLimit() const;
    static constexpr std::size_t translationCharacterLimit = 3000;
    // The first line of the selection: over several pages, the first line of its first range on the first page;
    // none when there is no such line.
    std::optional<PDFSelection> firstLine() const;

    // Adds the other selection's ranges. Both are taken to be of one document: on a page both hold, this
    // selection's page text is kept.
    void add(const PDFSelection& other);

    // Equal pages and ranges.
    bool operator==(const PDFSelection& other) const;

private:
    struct Page {
        std::size_t index = 0;
        std::shared_ptr<const PDFPageText> text;
        std::vector<PDFTextRange> ranges;
    };
    const Page* find(std::size_t pageIndex) const;
    std::vector<Page> pages_;  // by page index, none without ranges
};

}  // namespace quillar::platform
