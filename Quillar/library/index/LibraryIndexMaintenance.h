#pragma once
// The library index fills itself: structures of stored PDFs that were never built, vectors for blocks that have
// none of the current embedding model, and inked pages whose handwriting was never recognised. One run takes these
// passes in a fixed order with fixed budgets and reports one usage signal, "Index.maintenance".
//
// `backgroundRun` runs it in the application's idle time (see LibraryIndexMaintenanceScheduler); a run stops at its
// checks once its stop token is asked to. A run that must not be cut off (one the user waits for) is `runPasses`
// with a token nobody can stop, a default-constructed one.
//
// A PDF whose build gives no blocks (or that cannot be read) would stay first in path order and be built again by
// every run, keeping every later PDF out; such files are remembered for the life of the process and passed over.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>

#include "Quillar/models/InferenceBackend.h"

namespace quillar {

class DocumentASTCache;
class LibraryIndex;

class LibraryIndexMaintenance {
public:
    static constexpr std::size_t structureFilesPerRun = 6;
    static constexpr std::size_t embeddingBudget = 400;
    static constexpr std::size_t embeddingBatch = 32;
    static constexpr std::int64_t handwritingPagesPerRun = 300;

    // What one run did.
    struct Summary {
        std::int64_t structures = 0;        // files whose structure build gave a structure
        std::int64_t embedded = 0;          // pending blocks of every batch embedded and handed to the index
        std::int64_t handwritingPages = 0;  // pages the handwriting indexer recognised
        bool cutOff = false;                // the run stopped early because it was asked to
        bool operator==(const Summary&) const = default;
    };

    // The handwriting indexer's library pass: recognises at most `limit` pages, stops early once `shouldStop`
    // answers true, and answers the number of pages it recognised (0 when handwriting search is off).
    using HandwritingIndexer = std::function<std::int64_t(std::int64_t limit, const std::function<bool()>& shouldStop)>;

    // What the run needs from the language-model and handwriting layers.
    struct Providers {
        // The embedding backend to fill vectors with; none when no embedding model is available.
        std::function<std::shared_ptr<InferenceBackend>()> makeEmbeddingBackend;
        // The id of the downloadable local embedding model: once every block has its vector, the vectors of other
        // models go. None when there is no such model.
        std::optional<std::string> downloadableModelID;
        // Frees the local embedder once the embedding pass is done.
        std::function<void()> unloadEmbedder;
        // Empty when there is no handwriting indexer.
        HandwritingIndexer handwritingIndexer;

        // The application's: no embedding backend and no handwriting indexer exist yet, so both passes log that
        // they have nothing to work with and do nothing.
        static Providers live();
    };

    // The application's upkeep, on the shared index and structure cache with the live providers.
    static LibraryIndexMaintenance& shared();

    LibraryIndexMaintenance(LibraryIndex& index, DocumentASTCache& cache, Providers providers);

    // The passes with the backend, stopping at the next check once `stop` is requested.
    Summary runPasses(const std::shared_ptr<InferenceBackend>& backend, std::stop_token stop);
    // Chooses the embedding backend and runs the passes. (The system's own English sentence embedding, which the
    // run would otherwise wait for, has no form here.)
    Summary backgroundRun(std::stop_token stop);

    // The files of the active account this process found unbuildable and passes over.
    std::set<std::string> unbuildableFileIds() const;

private:
    struct Run;
    void buildStructures(Run& run);
    void embed(Run& run, InferenceBackend& backend);
    void indexHandwriting(Run& run);
    // The structure of one stored PDF through the cache; none when it cannot be read or built.
    std::optional<std::size_t> buildStructure(const std::string& fileId);

    LibraryIndex& index_;
    DocumentASTCache& cache_;
    Providers providers_;
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, std::set<std::string>> unbuildable_;  // by data root: ids are per account
};

}  // namespace quillar
