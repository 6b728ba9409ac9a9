// Builds the structure of every PDF named on the command line (`@list.txt` names a file of paths, one a line) on
// one thread, without the cache or the index, and prints per file
//   <path> pages=<n> blocks=<n> headings=<n> captions=<n> equations=<n> ms=<n>
// (pages read, at most 500; ms of opening and building, truncated) or `<path> error: <reason>`, then
//   pages per second: <x> (<pages> pages in <s> s)
// over the files that opened. `--out DIR` also writes each structure's record JSON to DIR/<name>.json.
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/files/AtomicFile.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/structure/estimator/DocumentStructureEstimator.h"
#include "Quillar/structure/store/DocumentASTBuild.h"

using namespace quillar;

namespace {

std::vector<std::string> pathsFrom(int argc, char** argv, std::optional<std::filesystem::path>& out) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg.starts_with("@")) {
            std::ifstream list(arg.substr(1));
            for (std::string line; std::getline(list, line);)
                if (!line.empty()) paths.push_back(line);
        } else {
            paths.push_back(arg);
        }
    }
    return paths;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> outFolder;
    const auto paths = pathsFrom(argc, argv, outFolder);
    if (paths.empty()) {
        std::fprintf(stderr, "usage: %s [--out DIR] file.pdf… | @list.txt\n", argv[0]);
        return 2;
    }
    double seconds = 0;
    std::size_t pages = 0;
    for (const auto& path : paths) {
        auto bytes = readFile(path);
        if (!bytes) {
            std::printf("%s error: cannot read the file\n", path.c_str());
            continue;
        }
        std::size_t pagesRead = 0;
        try {
            pagesRead = std::min(platform::PDFDocument::fromBytes(*bytes).pageCount(),
                                 DocumentStructureEstimator::pipelinePageLimit);
        } catch (const std::exception& error) {
            std::printf("%s error: %s\n", path.c_str(), error.what());
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        auto ast = buildASTFromPDFData(*bytes, std::filesystem::path(path).stem().string());
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        seconds += elapsed.count();
        pages += pagesRead;
        if (!ast) {
            std::printf("%s error: no structure\n", path.c_str());
            continue;
        }
        std::size_t headings = 0, captions = 0, equations = 0;
        for (const auto& block : ast->blocks) {
            headings += block.kind == DocumentBlockKind::heading;
            captions += block.kind == DocumentBlockKind::caption;
            equations += block.kind == DocumentBlockKind::equation;
        }
        std::printf("%s pages=%zu blocks=%zu headings=%zu captions=%zu equations=%zu ms=%lld\n", path.c_str(),
                    pagesRead, ast->blocks.size(), headings, captions, equations,
                    static_cast<long long>(elapsed.count() * 1000));
        if (outFolder) {
            try {
                std::filesystem::create_directories(*outFolder);
                const auto file = *outFolder / (std::filesystem::path(path).stem().string() + ".json");
                platform::writeFileAtomically(file, encodeDocumentAST(*ast));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s: JSON not written: %s\n", path.c_str(), error.what());
            }
        }
    }
    std::printf("pages per second: %.1f (%zu pages in %.3f s)\n", seconds > 0 ? pages / seconds : 0.0, pages, seconds);
    return 0;
}
