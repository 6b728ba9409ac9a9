// Time of the library's per-keystroke and per-redraw work on a generated catalogue: the visible list with a
// search text, the ten smart-view counts and the collection tree. Prints the median of each over the runs.
//
//   bench_LibraryListBench [--documents N] [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Quillar/library/catalog/list/LibraryDocumentList.h"
#include "Quillar/library/catalog/list/LibraryFacets.h"

using namespace quillar;

namespace {

// splitmix64: the same catalogue on every machine.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // In [low, high].
    int between(int low, int high) { return low + static_cast<int>(next() % std::uint64_t(high - low + 1)); }
    bool chance(int oneIn) { return next() % std::uint64_t(oneIn) == 0; }
    template <class T>
    const T& pick(const std::vector<T>& list) {
        return list[next() % list.size()];
    }

private:
    std::uint64_t state_;
};

const std::vector<std::string> vocabulary = {
    "graph", "neural", "network", "learning", "sparse", "codes", "noisy", "channels", "quantum", "error",
    "correction", "deep", "model", "analysis", "theory", "random", "walks", "spectral", "methods", "optimal",
    "transport", "bayesian", "inference", "stochastic", "gradient", "descent", "convex", "optimization", "kernel",
    "embedding", "protein", "folding", "language", "models", "attention", "transformer", "café", "naïve",
    "résumé", "façade", "Gödel", "Erdős", "Schrödinger", "über", "déjà", "vu", "élan", "coöperation",
    "distributed", "systems", "consensus", "protocol", "privacy", "differential", "estimation", "sampling",
    "markov", "chain", "monte", "carlo", "variational", "autoencoder", "reinforcement", "policy", "search",
    "planning", "robust", "adversarial", "examples", "causal", "discovery", "time", "series", "forecasting"};
const std::vector<std::string> surnames = {"Smith", "Müller", "García", "Ødegaard", "Nakamura", "Smithson",
                                           "Chen", "Kowalski", "Dubois", "Østergaard", "Novák", "Brown",
                                           "Johansson", "Rossi", "Wójcik", "Ünal", "Öztürk", "Lee", "Patel", "Kim"};
const std::vector<std::string> initials = {"A.", "B.", "C.", "D.", "E.", "J.", "K.", "M.", "S.", "T."};

LibraryCatalogState generatedCatalogue(int count) {
    Generator g(20260417);
    LibraryCatalogState state;
    std::vector<std::string> tags;
    for (int t = 0; t < 200; ++t) tags.push_back("tag-" + g.pick(vocabulary) + "-" + std::to_string(t));
    const auto start = TimePoint(std::chrono::seconds(1700000000));
    for (int i = 0; i < count; ++i) {
        RemoteDocument d;
        d.id = "ITEM" + std::to_string(i);
        const int words = g.between(6, 15);
        for (int w = 0; w < words; ++w) d.title += (w ? " " : "") + g.pick(vocabulary);
        const int authors = g.between(1, 5);
        for (int a = 0; a < authors; ++a) d.authors.push_back(g.pick(initials) + " " + g.pick(surnames));
        d.year = g.between(1990, 2024);
        d.fileID = "FILE" + std::to_string(i);
        d.filehash = "0123456789abcdef0123456789abcdef";
        d.created = start + std::chrono::seconds(g.between(0, 3 * 365 * 86400));
        d.modified = d.created;
        const int tagCount = g.between(0, 4);
        for (int t = 0; t < tagCount; ++t) d.tags.push_back(g.pick(tags));
        if (g.chance(10)) d.keywords = {g.pick(vocabulary), g.pick(vocabulary)};
        if (g.chance(3)) d.citationCount = ZozuduExtraField::CitationCount{g.between(0, 500), std::nullopt};
        state.documents.push_back(std::move(d));
    }
    // 1,000 collections up to six deep, with one parent cycle.
    for (int c = 0; c < 1000; ++c) {
        RemoteCollection collection{"COL" + std::to_string(c), g.pick(vocabulary) + " " + std::to_string(c),
                                    std::nullopt, std::nullopt};
        const int depth = c % 6;
        if (depth > 0) collection.parentID = "COL" + std::to_string(c - 1);
        state.collections.push_back(std::move(collection));
    }
    state.collections[998].parentID = "COL999";
    state.collections[999].parentID = "COL998";
    for (int i = 0; i < count; ++i) {
        const int memberships = g.between(0, 3);
        for (int m = 0; m < memberships; ++m)
            state.documentIDsByCollection["COL" + std::to_string(g.between(0, 999))].insert("ITEM" + std::to_string(i));
    }
    return state;
}

struct Locals {
    std::shared_ptr<const LibraryLocalSources::States> states;
    std::set<std::string> storedFileIds;
};

Locals generatedLocals(int count) {
    Generator g(7);
    auto states = std::make_shared<LibraryLocalSources::States>();
    const auto start = TimePoint(std::chrono::seconds(1790000000));
    for (int s = 0; s < 2000; ++s) {
        DocumentReadingState state;
        state.pageCount = 12;
        const int visited = g.between(0, 12);
        for (int p = 0; p < visited; ++p) state.visitedPages.insert(p);
        if (visited) state.lastOpenedAt = start + std::chrono::seconds(g.between(0, 86400 * 30));
        state.updatedAt = start + std::chrono::seconds(g.between(0, 86400 * 30));
        state.starred = g.chance(5);
        (*states)["ITEM" + std::to_string(g.between(0, count - 1))] = state;
    }
    std::set<std::string> stored;
    for (int f = 0; f < 5000; ++f) stored.insert("FILE" + std::to_string(g.between(0, count - 1)));
    return Locals{states, stored};
}

double medianMilliseconds(int runs, const std::function<void(int)>& work) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto begin = std::chrono::steady_clock::now();
        work(r);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

int flag(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int documents = flag(argc, argv, "--documents", 20000);
    const int runs = flag(argc, argv, "--runs", 31);
    auto state = generatedCatalogue(documents);
    const auto locals = generatedLocals(documents);
    const auto now = TimePoint(std::chrono::seconds(1790000000 + 86400 * 31));
    LibraryLocalSources sources{[&] { return locals.states; }, [&] { return locals.storedFileIds; },
                                [] { return LinkedFilesSettings{}; }, [&] { return now; }, [] { return std::string("en"); }};

    const std::vector<std::string> queries = {"graph", "café", "smith", "19", "zq"};
    std::size_t shown = 0;
    LibraryDocumentList::sortedCatalog(state, sources);  // the keyed memo is warm, as after the first redraw
    const double visible = medianMilliseconds(runs, [&](int r) {
        state.clearDerivedMemos();  // a keystroke announces a change
        state.searchQuery = queries[r % queries.size()];
        shown += LibraryDocumentList::visibleDocuments(state, sources)->size();
    });

    int counted = 0;
    std::set<std::string> inCollections;  // read on the main thread before the counting run starts
    for (const auto& [id, members] : state.documentIDsByCollection) inCollections.insert(members.begin(), members.end());
    const double counts = medianMilliseconds(runs, [&](int) {
        auto result = LibraryFacets::smartViewCounts(state.documents, 0, inCollections, 0, locals.storedFileIds,
                                                     *locals.states, LibraryDocumentList::recentlyAddedCutoff(now));
        counted += result[LibraryCollectionFilter::Kind::all];
    });

    std::size_t listed = 0;
    const double tree = medianMilliseconds(runs, [&](int) { listed += LibraryFacets::collectionTree(state, "en").size(); });

    std::printf("documents=%d\n", documents);
    std::printf("visibleDocuments median_ms=%.3f\n", visible);
    std::printf("smartViewCounts median_ms=%.3f\n", counts);
    std::printf("collectionTree median_ms=%.3f\n", tree);
    std::fprintf(stderr, "(shown %zu, counted %d, listed %zu)\n", shown, counted, listed);
    return 0;
}
