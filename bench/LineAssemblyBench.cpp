// Assembles the lines of every page of the PDFs named on the command line, with the glyph scan and its repairs, and
// prints
//   <path> pages=<n> lines=<n> joined=<n> glued=<n>
// per file (joined: pages with a glyph join; glued: pages sent to text recognition, which this run leaves out so
// that it measures the estimator alone), then the pages per second.
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/structure/estimator/lines/LineAssembly.h"

#include <chrono>
#include <cstdio>
#include <exception>

using namespace quillar;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf…\n", argv[0]);
        return 2;
    }
    double seconds = 0;
    std::size_t pages = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            auto document = platform::PDFDocument::open(argv[i]);
            auto content = platform::PDFContentDocument::open(argv[i]);
            PageGlyphScanner scanner;
            std::size_t lines = 0, joined = 0, glued = 0;
            auto countGlued = [&](const platform::PDFPage&) {
                ++glued;
                return std::vector<std::u16string>{};
            };
            auto start = std::chrono::steady_clock::now();
            for (std::size_t p = 0; p < document.pageCount(); ++p) {
                auto contentPage = content.page(p);
                auto page = DocumentStructureEstimator::assembleLines(document.page(p), &contentPage,
                                                                      std::int64_t(p), &scanner, countGlued);
                lines += page.lines.size();
                joined += page.join ? 1 : 0;
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            pages += document.pageCount();
            std::printf("%s pages=%zu lines=%zu joined=%zu glued=%zu\n", argv[i], document.pageCount(), lines, joined,
                        glued);
        } catch (const std::exception& error) {
            std::printf("%s error=%s\n", argv[i], error.what());
        }
    }
    std::printf("pages per second: %.1f (%zu pages)\n", seconds > 0 ? double(pages) / seconds : 0, pages);
    return 0;
}
