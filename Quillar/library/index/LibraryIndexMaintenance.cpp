#include "Quillar/library/index/LibraryIndexMaintenance.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>

#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/import/local/LocalPDFImporter.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

namespace fs = std::filesystem;

namespace {

// The whole file, read plainly; none when it is missing, unreadable or larger than any PDF the library takes.
std::optional<std::string> readPDF(const fs::path& file) {
    std::error_code error;
    auto size = fs::file_size(file, error);
    if (error || size > LocalPDFImporter::maximumImportBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(size, '\0');
    in.read(bytes.data(), std::streamsize(size));
    if (std::size_t(in.gcount()) != size) return std::nullopt;
    return bytes;
}

// files/<id>.pdf under the active data root; the listing takes the extension in any letter case, so a file stored
// as "<id>.PDF" is found as well on a file system that tells cases apart.
fs::path storedPDFPath(const std::string& fileId) {
    const fs::path folder = AccountDataRoot::activeRoot() / "files";
    fs::path usual = folder / (fileId + ".pdf");
    std::error_code error;
    if (fs::exists(usual, error)) return usual;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        std::string extension = path.extension().string();
        for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".pdf" && path.stem() == fileId) return path;
    }
    return usual;
}

}  // namespace

struct LibraryIndexMaintenance::Run {
    std::stop_token stop;
    Summary summary;
    bool cancelled() const { return stop.stop_requested(); }
};

LibraryIndexMaintenance::Providers LibraryIndexMaintenance::Providers::live() {
    Providers providers;
    providers.makeEmbeddingBackend = [] { return std::shared_ptr<InferenceBackend>(); };
    providers.unloadEmbedder = [] {};
    return providers;
}

LibraryIndexMaintenance& LibraryIndexMaintenance::shared() {
    static LibraryIndexMaintenance maintenance(LibraryIndex::shared(), DocumentASTCache::shared(), Providers::live());
    return maintenance;
}

LibraryIndexMaintenance::LibraryIndexMaintenance(LibraryIndex& index, DocumentASTCache& cache, Providers providers)
    : index_(index), cache_(cache), providers_(std::move(providers)) {}

std::set<std::string> LibraryIndexMaintenance::unbuildableFileIds() const {
    std::lock_guard lock(mutex_);
    auto found = unbuildable_.find(AccountDataRoot::activeRoot());
    return found == unbuildable_.end() ? std::set<std::string>() : found->second;
}

LibraryIndexMaintenance::Summary LibraryIndexMaintenance::backgroundRun(std::stop_token stop) {
    std::shared_ptr<InferenceBackend> backend;
    if (providers_.makeEmbeddingBackend) backend = providers_.makeEmbeddingBackend();
    return runPasses(backend, std::move(stop));
}

LibraryIndexMaintenance::Summary LibraryIndexMaintenance::runPasses(const std::shared_ptr<InferenceBackend>& backend,
                                                                    std::stop_token stop) {
    Run run{std::move(stop), {}};
    index_.indexStructure();
    buildStructures(run);
    if (backend) {
        embed(run, *backend);
    } else {
        DiagnosticsLog::append("index", "maintenance · no embedding backend");
    }
    indexHandwriting(run);
    if (run.cancelled()) run.summary.cutOff = true;
    QuillarAnalytics::trackIndexMaintenance(run.summary.structures, run.summary.embedded,
                                            run.summary.handwritingPages, run.summary.cutOff);
    return run.summary;
}

void LibraryIndexMaintenance::buildStructures(Run& run) {
    const fs::path root = AccountDataRoot::activeRoot();
    for (const std::string& fileId : index_.blockCount(structureFilesPerRun, unbuildableFileIds())) {
        if (run.cancelled()) {
            run.summary.cutOff = true;
            return;
        }
        auto blocks = buildStructure(fileId);
        if (blocks) ++run.summary.structures;
        if (!blocks || *blocks == 0) {
            std::lock_guard lock(mutex_);
            unbuildable_[root].insert(fileId);
        }
    }
}

std::optional<std::size_t> LibraryIndexMaintenance::buildStructure(const std::string& fileId) {
    if (!isSafePathComponent(fileId)) return std::nullopt;
    auto bytes = readPDF(storedPDFPath(fileId));
    if (!bytes) return std::nullopt;
    auto start = cache_.startBuild(std::move(*bytes), fileId, DocumentASTCache::BuildTrigger::background);
    std::optional<DocumentAST> ast;
    switch (start.kind) {
        case DocumentASTCache::BuildStart::Kind::cached:
            ast = std::move(start.ast);
            break;
        case DocumentASTCache::BuildStart::Kind::inFlight:
            ast = start.task.get();
            break;
        case DocumentASTCache::BuildStart::Kind::started:
            ast = start.task.get();
            cache_.store(ast, fileId);
            break;
    }
    // The run keeps no structure in memory.
    cache_.remove(fileId);
    if (!ast) return std::nullopt;
    return ast->blocks.size();
}

void LibraryIndexMaintenance::embed(Run& run, InferenceBackend& backend) {
    const std::string model = backend.embeddingModelID();
    if (!run.cancelled()) {
        std::size_t budget = embeddingBudget;
        std::size_t batch = embeddingBatch;
        while (true) {
            auto pending = index_.blocksMissingEmbeddings(model, batch);
            if (pending.empty()) break;
            std::vector<std::string> texts;
            texts.reserve(pending.size());
            for (const auto& block : pending) texts.push_back(block.text);
            std::vector<std::vector<float>> vectors;
            try {
                vectors = backend.embed(texts);
            } catch (const std::exception& error) {
                DiagnosticsLog::append("index", std::string("maintenance · embedding failed: ") + error.what());
                break;
            }
            std::vector<LibraryIndex::EmbeddingRow> rows;
            std::size_t pairs = std::min(pending.size(), vectors.size());
            rows.reserve(pairs);
            for (std::size_t i = 0; i < pairs; ++i)
                rows.push_back({pending[i].fileId, pending[i].blockId, std::move(vectors[i])});
            index_.storeEmbeddings(rows, model);
            run.summary.embedded += std::int64_t(pending.size());
            if (pending.size() >= budget) break;
            budget -= pending.size();
            if (run.cancelled()) break;
            batch = std::min(budget, embeddingBatch);
        }
    }
    bool mayPrune = !run.cancelled() && !run.summary.cutOff;
    if (providers_.downloadableModelID && model == *providers_.downloadableModelID && mayPrune &&
        index_.blocksMissingEmbeddings(model, 1).empty())
        index_.deleteEmbeddingsOfOtherModels(model);
    if (providers_.unloadEmbedder) providers_.unloadEmbedder();
    if (run.cancelled()) run.summary.cutOff = true;
}

void LibraryIndexMaintenance::indexHandwriting(Run& run) {
    if (run.cancelled()) return;
    if (!providers_.handwritingIndexer) {
        DiagnosticsLog::append("index", "maintenance · no handwriting indexer");
        return;
    }
    run.summary.handwritingPages = providers_.handwritingIndexer(
        handwritingPagesPerRun, [stop = run.stop] { return stop.stop_requested(); });
}

}  // namespace quillar
