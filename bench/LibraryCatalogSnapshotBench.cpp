// Catalogue file throughput: encoding and decoding stored catalogues of 10,000 and 50,000 generated papers
// (bytes per second and documents per second).
#include <benchmark/benchmark.h>

#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"

using namespace quillar;

namespace {

LibraryCatalogSnapshot generatedCatalogue(int count) {
    LibraryCatalogSnapshot snapshot;
    snapshot.scopeKey = "personal";
    snapshot.syncedAt = TimePoint(std::chrono::seconds(1714979289));
    for (int i = 0; i < count; ++i) {
        RemoteDocument d;
        d.id = "ITEM" + std::to_string(i);
        d.title = "A study of reading number " + std::to_string(i) + " with a title of ordinary length";
        d.authors = {"Ada Lovelace", "Charles Babbage", "Grace Hopper"};
        d.year = 1990 + i % 35;
        d.fileID = "FILE" + std::to_string(i);
        d.filehash = "0123456789abcdef0123456789abcdef";
        d.fileSize = 1000000 + i;
        d.created = snapshot.syncedAt;
        d.doi = "10.1000/journal." + std::to_string(i);
        d.tags = {"reading", "to-do"};
        d.source = "Journal of Examples";
        d.fileLinkMode = "imported_file";
        d.fileName = "paper-" + std::to_string(i) + ".pdf";
        snapshot.documents.push_back(std::move(d));
    }
    for (int c = 0; c < 50; ++c) {
        snapshot.collections.push_back(RemoteCollection{"COL" + std::to_string(c), "Collection", std::nullopt, std::nullopt});
        auto& members = snapshot.documentIDsByCollection["COL" + std::to_string(c)];
        for (int i = c; i < count; i += 50) members.push_back("ITEM" + std::to_string(i));
    }
    return snapshot;
}

void encodeCatalogue(benchmark::State& state) {
    const auto snapshot = generatedCatalogue(int(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto text = LibraryCatalogSnapshot::encode(snapshot);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(std::int64_t(bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encodeCatalogue)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void decodeCatalogue(benchmark::State& state) {
    const auto text = LibraryCatalogSnapshot::encode(generatedCatalogue(int(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(LibraryCatalogSnapshot::decode(text));
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(decodeCatalogue)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
