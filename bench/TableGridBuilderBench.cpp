// Table regions read as grids per second: generated tables of 8 columns, ruled and unruled, 10 to 160 rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Quillar/structure/figures/TableGridBuilder.h"

using namespace quillar;

namespace {

constexpr int columns = 8;
constexpr double columnWidth = 70, rowHeight = 12, size = 8;

std::vector<PDFGlyph> tableGlyphs(int rows) {
    std::vector<PDFGlyph> glyphs;
    for (int r = 0; r < rows; ++r) {
        const double bottom = 1000 - r * rowHeight;
        for (int c = 0; c < columns; ++c) {
            const std::string text = r == 0 ? "Head " + std::to_string(c) : std::to_string(r * 31 + c * 7) + ".5";
            double x = 50 + c * columnWidth;
            for (char ch : text) {
                glyphs.push_back({std::int64_t(glyphs.size()), x, bottom, x + size / 2, bottom + size, size, r == 0,
                                  std::uint32_t(ch)});
                x += size / 2;
            }
        }
    }
    return glyphs;
}

std::vector<TableRule> tableRules(int rows) {
    std::vector<TableRule> rules;
    const double top = 1000 + rowHeight - 2, bottom = 1000 - (rows - 1) * rowHeight - 2;
    for (int r = 0; r <= rows; ++r) {
        const double y = top - r * rowHeight;
        rules.push_back({45, y, 45 + columns * columnWidth, y, 0.5});
    }
    for (int c = 0; c <= columns; ++c) {
        const double x = 45 + c * columnWidth;
        rules.push_back({x, bottom, x, top, 0.5});
    }
    return rules;
}

void unruledTable(benchmark::State& state) {
    const auto glyphs = tableGlyphs(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(TableGridBuilder::build(glyphs, {}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(unruledTable)->Arg(10)->Arg(40)->Arg(160);

void ruledTable(benchmark::State& state) {
    const auto glyphs = tableGlyphs(int(state.range(0)));
    const auto rules = TableGridBuilder::mergeRules(tableRules(int(state.range(0))), 1);
    for (auto _ : state) benchmark::DoNotOptimize(TableGridBuilder::build(glyphs, rules));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ruledTable)->Arg(10)->Arg(40)->Arg(160);

}  // namespace

BENCHMARK_MAIN();
