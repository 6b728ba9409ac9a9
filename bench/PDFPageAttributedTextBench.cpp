// Reads the page text of every page of the PDFs named on the command line twice, plain and with fonts, and prints
//   <path> pages=<n> units=<n> fonts=<n> bold=<n>
// per file (fonts: distinct fonts over the pages; bold: units set in a bold font), then the pages per second of
// each reading.
#include "Platform/pdf/PDFDocument.h"

#include <chrono>
#include <cstdio>
#include <exception>

using namespace quillar;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf…\n", argv[0]);
        return 2;
    }
    double plainSeconds = 0, attributedSeconds = 0;
    std::size_t pages = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            // Each reading opens its own document, so the font cache of one does not help the other.
            auto plain = platform::PDFDocument::open(argv[i]);
            auto start = std::chrono::steady_clock::now();
            std::size_t units = 0;
            for (std::size_t p = 0; p < plain.pageCount(); ++p) units += plain.page(p).text().characters.size();
            plainSeconds += secondsSince(start);

            auto attributed = platform::PDFDocument::open(argv[i]);
            start = std::chrono::steady_clock::now();
            std::size_t fonts = 0, bold = 0;
            for (std::size_t p = 0; p < attributed.pageCount(); ++p) {
                auto page = attributed.page(p).attributedText();
                fonts += page.fonts.size();
                for (std::size_t u = 0; u < page.fontOfUnit.size(); ++u) {
                    const auto* font = page.fontAt(u);
                    bold += font && font->boldTrait ? 1 : 0;
                }
            }
            attributedSeconds += secondsSince(start);
            pages += plain.pageCount();
            std::printf("%s pages=%zu units=%zu fonts=%zu bold=%zu\n", argv[i], plain.pageCount(), units, fonts, bold);
        } catch (const std::exception& error) {
            std::printf("%s error=%s\n", argv[i], error.what());
        }
    }
    auto rate = [&](double seconds) { return seconds > 0 ? static_cast<double>(pages) / seconds : 0; };
    std::printf("pages per second: text %.1f, attributed text %.1f (%zu pages)\n", rate(plainSeconds),
                rate(attributedSeconds), pages);
    return 0;
}
