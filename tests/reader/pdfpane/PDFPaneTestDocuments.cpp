#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

#include "tests/support/TestPDFWriter.h"

namespace quillar::test {

namespace {

const char* const lines[] = {
    "alpha bravo charlie delta echo foxtrot",
    "golf hotel india juliett kilo lima",
    "mike november oscar papa quebec romeo",
    "sierra tango uniform victor whiskey xray",
};

std::string textContent(int pageNumber) {
    std::string content = "BT /F1 40 Tf 72 720 Td (Page " + std::to_string(pageNumber) + ") Tj ET\n";
    content += "BT /F1 14 Tf 72 660 Td 20 TL\n";
    for (int repeat = 0; repeat < 6; ++repeat)
        for (const char* line : lines) content += std::string("(") + line + ") Tj T*\n";
    content += "ET\n";
    return content;
}

}  // namespace

std::string PDFPaneTestDocuments::textPages(int pages) {
    TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    for (int n = 1; n <= pages; ++n)
        writer.addPage({.content = textContent(n), .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return writer.bytes();
}

Rect PDFPaneTestDocuments::linkRect(int index) { return Rect(0, 740 - 40.0 * index, 100, 20); }

std::string PDFPaneTestDocuments::linkPages() {
    TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    const std::string resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>";
    const char* const targets[] = {
        "/Dest (third)",
        "/A << /S /URI /URI (https://example.org/paper) >>",
        "/A << /S /URI /URI (quillar-zozudu://open?doc=1) >>",
        "/A << /S /URI /URI (file:///etc/passwd) >>",
    };
    std::string annots;
    for (int i = 0; i < 4; ++i) {
        const Rect r = linkRect(i);
        annots += TestPDFWriter::ref(writer.add("<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" +
                                                std::to_string(r.minX()) + " " + std::to_string(r.minY()) + " " +
                                                std::to_string(r.maxX()) + " " + std::to_string(r.maxY()) + "] " +
                                                targets[i] + " >>")) +
                  " ";
    }
    writer.addPage({.content = textContent(1), .resources = resources, .extraEntries = "/Annots [" + annots + "]"});
    writer.addPage({.content = textContent(2), .resources = resources});
    const int third = writer.addPage({.content = textContent(3), .resources = resources});
    writer.addPage({.content = textContent(4), .resources = resources});
    const int names = writer.add("<< /Names [(third) [" + TestPDFWriter::ref(third) + " /XYZ 72 400 0]] >>");
    writer.setCatalogEntries("/Names << /Dests " + TestPDFWriter::ref(names) + " >>");
    return writer.bytes();
}

std::string PDFPaneTestDocuments::annotatedPage() {
    TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica", 0, {}, "/Encoding /WinAnsiEncoding");
    const Rect r = squareRect();
    const int square = writer.add("<< /Type /Annot /Subtype /Square /Rect [" + std::to_string(r.minX()) + " " +
                                  std::to_string(r.minY()) + " " + std::to_string(r.maxX()) + " " +
                                  std::to_string(r.maxY()) + "] /C [1 0 0] /IC [1 0 0] /BS << /W 4 >> /NM (square) >>");
    writer.addPage({.content = textContent(1),
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>",
                    .extraEntries = "/Annots [" + TestPDFWriter::ref(square) + "]"});
    return writer.bytes();
}

}  // namespace quillar::test
