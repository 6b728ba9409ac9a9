// Catalogue lookups per second: plain texts and formatted ones, over the application's own English table.
#include <benchmark/benchmark.h>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/text/L10nCatalog.h"

using namespace quillar;

namespace {

L10nCatalog& catalogue() {
    static L10nCatalog instance(L10nCatalog::Sources{platform::AppFolders::resources(), {}, [] { return "de"; }});
    return instance;
}

void plainLookup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(catalogue().text("settings.language.system"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(plainLookup);

void missingKeyLookup(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(catalogue().text("no.such.key"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(missingKeyLookup);

void formattedLookup(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().format("account.error.invalid_id", {std::string("1234567")}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(formattedLookup);

}  // namespace

BENCHMARK_MAIN();
