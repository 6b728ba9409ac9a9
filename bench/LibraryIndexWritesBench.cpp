// Library index throughput: blocks written per second for a large paper (one transaction, one statement per row),
// and block texts normalised per second, the step every block write pays.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "Quillar/ink/StableBlockIDs.h"
#include "Quillar/library/index/LibraryIndex.h"

using namespace quillar;

namespace {

std::string paragraphText(int n) {
    return "Paragraph " + std::to_string(n) +
           " of the sample paper discusses infor- mation retrieval with \u201Cquoted\u201D terms [12, 14] and a "
           "citation (Author et al., 2019) before it ends on a page number 12";
}

DocumentAST largePaper(int blocks) {
    DocumentAST ast;
    ast.fileId = "bench";
    for (int i = 0; i < blocks; ++i) {
        DocumentBlock block;
        block.id = "b1:" + std::to_string(i);
        block.kind = i % 10 == 0 ? DocumentBlockKind::heading : DocumentBlockKind::paragraph;
        block.text = paragraphText(i);
        block.sectionPath = {"Introduction", "Background"};
        block.quads.push_back(AnnotationPosition{{72, 700}, {540, 690}, 1 + i / 20});
        block.fingerprint = 0x9E3779B97F4A7C15ull * std::uint64_t(i + 1);
        ast.blocks.push_back(std::move(block));
    }
    return ast;
}

void writeBlocksOfALargePaper(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillar-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::filesystem::path folder = pattern;
    {
        LibraryIndex index(folder / "index.sqlite");
        DocumentAST ast = largePaper(int(state.range(0)));
        for (auto _ : state) index.writeBlocks("bench", std::nullopt, "sha", ast);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(writeBlocksOfALargePaper)->Arg(3000)->Unit(benchmark::kMillisecond);

void normaliseBlockText(benchmark::State& state) {
    std::string text = paragraphText(7);
    for (auto _ : state) benchmark::DoNotOptimize(normalizedBlockText(text));
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * std::int64_t(text.size()));
}
BENCHMARK(normaliseBlockText);

}  // namespace

BENCHMARK_MAIN();
