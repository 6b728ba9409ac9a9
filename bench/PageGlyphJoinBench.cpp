// Scans and joins every page of the PDFs named on the command line, as the structure estimator does, and prints
//   <path> pages=<n> glyphs=<n> joined=<percent> reliable=<n>
// per file (joined: the share of non-white-space page-text units tied to a glyph), then the pages per second.
#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/pdf/glyphs/PageGlyphScanner.h"

#include <chrono>
#include <cstdio>
#include <exception>

using namespace quillar;

namespace {

struct Totals {
    std::size_t pages = 0, glyphs = 0, units = 0, joined = 0, reliable = 0;
};

Totals joinDocument(const char* path) {
    auto document = platform::PDFDocument::open(path);
    auto content = platform::PDFContentDocument::open(path);
    Totals totals;
    totals.pages = document.pageCount();
    // The two readers must agree on the pages; a file they disagree on gets no joins.
    if (content.pageCount() != totals.pages) return totals;
    PageGlyphScanner scanner;
    for (std::size_t i = 0; i < totals.pages; ++i) {
        auto page = document.page(i);
        if (page.rotation() % 360 != 0) continue;
        PageGlyphInventory inventory = scanner.scanPage(content.page(i));
        totals.glyphs += inventory.glyphs.size();
        auto text = page.text();
        for (char16_t unit : text.characters) totals.units += isPageWhitespace(unit) ? 0 : 1;
        if (!PageGlyphJoin::hasJoinableGlyph(inventory) && !inventory.truncated) continue;
        PageGlyphJoin join(std::move(inventory), text.characters, PageGlyphJoin::characterRects(text));
        for (std::size_t u = 0; u < text.characters.size(); ++u) {
            if (!isPageWhitespace(text.characters[u]) && join.glyphOfCharacter[u] >= 0) ++totals.joined;
        }
        totals.reliable += join.isReliable ? 1 : 0;
    }
    return totals;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf…\n", argv[0]);
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    std::size_t pages = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            Totals t = joinDocument(argv[i]);
            pages += t.pages;
            double percent = t.units ? 100.0 * static_cast<double>(t.joined) / static_cast<double>(t.units) : 0;
            std::printf("%s pages=%zu glyphs=%zu joined=%.1f reliable=%zu\n", argv[i], t.pages, t.glyphs, percent,
                        t.reliable);
        } catch (const std::exception& error) {
            std::printf("%s error=%s\n", argv[i], error.what());
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("pages per second: %.1f (%zu pages in %.2f s)\n", seconds > 0 ? pages / seconds : 0, pages, seconds);
    return 0;
}
