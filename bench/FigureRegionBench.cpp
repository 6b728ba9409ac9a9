// Finds the figure and table regions of every PDF named on the command line (or listed one per line in "@list.txt"),
// as the structure build does: caption lines from the page text, page graphics of every page, then the caption
// regions. Prints per file
//   <path> pages=<n> regions=<n> captioned=<n> ms=<n>
// (regions: captioned plus uncaptioned; ms: page graphics and caption regions only), then the pages per second.
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"
#include "Quillar/structure/figures/PDFFigureRegionDetector.h"
#include "Quillar/structure/model/CaptionLabel.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

using namespace quillar;
namespace fig = quillar::PDFFigureRegionDetector;

namespace {

struct Outcome {
    std::size_t pages = 0, regions = 0, captioned = 0;
    double seconds = 0;
};

std::vector<fig::Caption> captionsOfPage(const platform::PDFPageText& text, std::int64_t page) {
    std::vector<fig::Caption> captions;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.characters.size(); ++i) {
        if (i < text.characters.size() && !isPageLineBreak(text.characters[i])) continue;
        std::u16string_view line(text.characters.data() + start, i - start);
        if (!line.empty() && isCaptionLine(line)) {
            Rect bounds = Rect::null();
            for (std::size_t u = start; u < i && u < text.characterBounds.size(); ++u) bounds = bounds.united(text.characterBounds[u]);
            if (!bounds.isNull()) {
                captions.push_back({"p" + std::to_string(page) + "-u" + std::to_string(start), page, bounds, captionLabel(line)});
            }
        }
        start = i + 1;
    }
    return captions;
}

Outcome detect(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read the file");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto document = platform::PDFDocument::fromBytes(bytes);
    Outcome outcome;
    outcome.pages = document.pageCount();
    std::vector<fig::Caption> captions;
    std::set<std::int64_t> pages;
    for (std::size_t i = 0; i < outcome.pages; ++i) {
        auto page = static_cast<std::int64_t>(i + 1);
        pages.insert(page);
        auto found = captionsOfPage(document.page(i).text(), page);
        captions.insert(captions.end(), found.begin(), found.end());
    }
    auto started = std::chrono::steady_clock::now();
    auto graphics = fig::pageGraphics(bytes, pages, fig::structureBuildRectangleBudget);
    auto regions = fig::captionRegions(graphics, captions);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome.captioned = regions.regions.size();
    outcome.regions = outcome.captioned;
    for (const auto& [page, rects] : regions.uncaptioned) outcome.regions += rects.size();
    return outcome;
}

std::vector<std::string> pathsOf(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.starts_with("@")) {
            std::ifstream list(argument.substr(1));
            for (std::string line; std::getline(list, line);) {
                if (!line.empty()) paths.push_back(line);
            }
        } else {
            paths.push_back(argument);
        }
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s file.pdf… | @list.txt\n", argv[0]);
        return 2;
    }
    std::size_t pages = 0;
    double seconds = 0;
    for (const std::string& path : pathsOf(argc, argv)) {
        try {
            Outcome o = detect(path);
            pages += o.pages;
            seconds += o.seconds;
            std::printf("%s pages=%zu regions=%zu captioned=%zu ms=%.0f\n", path.c_str(), o.pages, o.regions, o.captioned,
                        o.seconds * 1000);
        } catch (const std::exception& error) {
            std::printf("%s error: %s\n", path.c_str(), error.what());
        }
    }
    std::printf("pages per second: %.1f (%zu pages in %.2f s)\n", seconds > 0 ? static_cast<double>(pages) / seconds : 0,
                pages, seconds);
    return 0;
}
