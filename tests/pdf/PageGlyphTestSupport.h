#pragma once
// Scans the pages of a fixture PDF written with TestPDFWriter.
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"
#include "tests/support/TestPDFWriter.h"

#include <vector>

namespace quillar::test {

inline std::vector<PageGlyphInventory> scanPages(const TestPDFWriter& writer) {
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    PageGlyphScanner scanner;
    std::vector<PageGlyphInventory> pages;
    for (std::size_t i = 0; i < document.pageCount(); ++i) pages.push_back(scanner.scanPage(document.page(i)));
    return pages;
}

// One page drawn with /F1, a Helvetica whose every code is 500 units wide, plus extra resources.
inline PageGlyphInventory scanPage(const std::string& content, const std::string& extraResources = "",
                                   TestPDFWriter writer = TestPDFWriter()) {
    int font = writer.simpleFont("Helvetica", 0, std::vector<double>(256, 500));
    writer.addPage({.content = content,
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >> " + extraResources});
    return scanPages(writer).at(0);
}

}  // namespace quillar::test
