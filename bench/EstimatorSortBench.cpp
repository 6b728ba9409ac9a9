// Lines sorted per second by the estimator's stable merge sort: a page at the line limit in the two line orders,
// shuffled and already in order, with the library's stable sort under the top-down order for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "Quillar/structure/estimator/records/EstimatorLimits.h"
#include "Quillar/structure/estimator/records/SortOrders.h"

using namespace quillar;
namespace estimator = DocumentStructureEstimator;

namespace {

// Two columns of lines at a 12-point pitch, left edges jittered within a point, in shuffled order.
std::vector<estimator::Line> pageLines(std::size_t count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> jitter(0, 1);
    std::vector<estimator::Line> lines(count);
    for (std::size_t i = 0; i < count; ++i) {
        double left = (i % 2 ? 320 : 72) + jitter(random);
        double top = 780 - 12.0 * double(i / 2);
        lines[i].quad = {{left, top}, {left + 220, top - 10}, 1};
    }
    std::shuffle(lines.begin(), lines.end(), random);
    return lines;
}

template <class Sort>
void sortLines(benchmark::State& state, bool presorted, Sort sort) {
    auto input = pageLines(estimator::pageLineLimit);
    if (presorted) sort(input);
    for (auto _ : state) {
        state.PauseTiming();
        auto lines = input;
        state.ResumeTiming();
        sort(lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(input.size()));
}

void topDownShuffled(benchmark::State& state) { sortLines(state, false, estimator::sortTopDown); }
BENCHMARK(topDownShuffled);

void topDownInOrder(benchmark::State& state) { sortLines(state, true, estimator::sortTopDown); }
BENCHMARK(topDownInOrder);

void leftToRightShuffled(benchmark::State& state) { sortLines(state, false, estimator::sortLeftToRight); }
BENCHMARK(leftToRightShuffled);

void libraryStableSortTopDown(benchmark::State& state) {
    sortLines(state, false, [](std::vector<estimator::Line>& lines) {
        std::stable_sort(lines.begin(), lines.end(), estimator::topDownOrder);
    });
}
BENCHMARK(libraryStableSortTopDown);

}  // namespace

BENCHMARK_MAIN();
