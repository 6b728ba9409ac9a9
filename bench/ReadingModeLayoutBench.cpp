// Times the reading-mode layout pass on one thread. Reads the PDFs named on the command line (`@list.txt` names a
// file of paths, one a line), builds each structure once (not timed), then runs the layout with the structure's own
// figure regions once to warm up and 20 times measured. Without arguments it lays out the demo papers, drawn in
// memory, so it runs anywhere. Prints per paper
//   <path> pages=<n> blocks=<n> rows=<n> layout_ms=<median> worst_ms=<max> per30_ms=<median × 30 / pages>
// or `<path> error: <reason>`, then
//   reading layout: papers=<n> per30_ms median=<x> worst=<y> (goal < 50)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/library/import/samples/DemoPaper.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "Quillar/structure/store/DocumentASTBuild.h"

using namespace quillar;

namespace {

constexpr int runs = 20;
constexpr double goalPer30Pages = 50;

struct Paper {
    std::string name;
    std::optional<std::string> bytes;
};

std::vector<Paper> papersFrom(int argc, char** argv) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with("@")) {
            std::ifstream list(arg.substr(1));
            for (std::string line; std::getline(list, line);)
                if (!line.empty()) paths.push_back(line);
        } else {
            paths.push_back(arg);
        }
    }
    std::vector<Paper> papers;
    if (argc <= 1) {
        papers.push_back({"demo:" + DemoPaper::mainSample().fileID, DemoPaper::render(DemoPaper::mainSample())});
        for (const auto& companion : DemoPaper::companions())
            papers.push_back({"demo:" + companion.fileID, DemoPaper::render(companion)});
        return papers;
    }
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            papers.push_back({path, std::nullopt});
            continue;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        papers.push_back({path, bytes.str()});
    }
    return papers;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}


}  // namespace

int main(int argc, char** argv) {
    const auto papers = papersFrom(argc, argv);
    std::vector<double> per30;
    for (const auto& paper : papers) {
        if (!paper.bytes || paper.bytes->empty()) {
            std::printf("%s error: cannot read the file\n", paper.name.c_str());
            continue;
        }
        std::optional<DocumentAST> ast;
        std::size_t pages = 0;
        try {
            pages = platform::PDFDocument::fromBytes(*paper.bytes).pageCount();
            ast = buildASTFromPDFData(*paper.bytes, paper.name);
        } catch (const std::exception& error) {
            std::printf("%s error: %s\n", paper.name.c_str(), error.what());
            continue;
        }
        if (!ast) {
            std::printf("%s error: no structure\n", paper.name.c_str());
            continue;
        }
        const auto regions = ast->regionRectsByBlockID();
        std::size_t rows = ReadingModeLayoutEngine::layout(*ast, regions).first.size();  // warm-up
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const auto result = ReadingModeLayoutEngine::layout(*ast, regions);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            rows = result.first.size();
        }
        const double middle = median(times);
        const double scaled = middle * 30 / double(std::max<std::size_t>(pages, 1));
        per30.push_back(scaled);
        std::printf("%s pages=%zu blocks=%zu rows=%zu layout_ms=%.2f worst_ms=%.2f per30_ms=%.2f\n", paper.name.c_str(),
                    pages, ast->blocks.size(), rows, middle, *std::max_element(times.begin(), times.end()), scaled);
    }
    std::printf("reading layout: papers=%zu per30_ms median=%.2f worst=%.2f (goal < %.0f)\n", per30.size(),
                per30.empty() ? 0.0 : median(per30),
                per30.empty() ? 0.0 : *std::max_element(per30.begin(), per30.end()), goalPer30Pages);
    return 0;
}
