// Builds the structure of every PDF named on the command line (`@list.txt` names a file of paths, one a line) on
// one thread, without the cache or the index, and prints per file
//   <path> pages=<n> blocks=<n> headings=<n> captions=<n> equations=<n> ms=<n>
// (pages read, at most 500; ms of opening and building, truncated) or `<path> error: <reason>`, then
//   pages per second: <x> (<pages> pages in <s> s)
// over the files that opened. `--out DIR` also writes each structure's record JSON to DIR/<name>.json.
// `--peer pdftotext` also times pdftotext on the same files (one process per file, its text thrown away, each run
// right after the file's own build so that both meet the same load on a shared machine) and ends with
//   structure vs pdftotext: ours=<pages/s> pdftotext=<pages/s> ratio=<ours/pdftotext>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Options {
    std::optional<std::filesystem::path> out;
    std::optional<std::string> peer;
};

std::vector<std::string> pathsFrom(int argc, char** argv, Options& options) {
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (arg == "--peer" && i + 1 < argc) {
            options.peer = argv[++i];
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

// Seconds pdftotext takes over a file, run as a process of its own with its output thrown away; none when it
// cannot be run or fails on the file.
std::optional<double> pdftotextSeconds(const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execlp("pdftotext", "pdftotext", "-l", "500", path.c_str(), "/dev/null", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const auto paths = pathsFrom(argc, argv, options);
    const auto& outFolder = options.out;
    if (paths.empty() || (options.peer && *options.peer != "pdftotext")) {
        std::fprintf(stderr, "usage: %s [--out DIR] [--peer pdftotext] file.pdf… | @list.txt\n", argv[0]);
        return 2;
    }
    std::optional<double> peerSeconds = options.peer ? std::optional<double>(0.0) : std::nullopt;
    bool peerFailed = false;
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
        if (peerSeconds && !peerFailed) {
            if (auto peer = pdftotextSeconds(path)) *peerSeconds += *peer;
            else peerFailed = true;
        }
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
    const double ours = seconds > 0 ? pages / seconds : 0.0;
    std::printf("pages per second: %.1f (%zu pages in %.3f s)\n", ours, pages, seconds);
    if (options.peer) {
        if (peerFailed || !(*peerSeconds > 0)) {
            std::printf("structure vs pdftotext: pdftotext could not be run on these files\n");
            return 1;
        }
        const double peer = pages / *peerSeconds;
        std::printf("structure vs pdftotext: ours=%.1f pdftotext=%.1f ratio=%.2f\n", ours, peer, ours / peer);
    }
    return 0;
}
