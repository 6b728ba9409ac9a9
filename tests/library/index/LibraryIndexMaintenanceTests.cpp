#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <stdexcept>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/library/index/LibraryIndexMaintenance.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/telemetry/AnalyticsService.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::makeAST;
using test::makeBlock;

struct RecordingAnalytics : AnalyticsService {
    std::mutex lock;
    std::vector<std::pair<std::string, AnalyticsParameters>> sent;
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        std::lock_guard guard(lock);
        sent.emplace_back(signal, parameters);
    }
    AnalyticsParameters last(const std::string& signal) {
        std::lock_guard guard(lock);
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->first == signal) return it->second;
        return {};
    }
};

// A backend that records the size of every batch and answers unit vectors, or fails when told to.
struct FakeBackend : InferenceBackend {
    std::string model = "local-model";
    bool fails = false;
    std::vector<std::size_t> batches;
    std::string embeddingModelID() const override { return model; }
    std::vector<std::vector<float>> embed(const std::vector<std::string>& texts) override {
        batches.push_back(texts.size());
        if (fails) throw std::runtime_error("model unavailable");
        return std::vector<std::vector<float>>(texts.size(), std::vector<float>{1, 0, 0});
    }
};

// Where the cache's builds write their blocks: the test's own index.
struct IndexWriter : DocumentASTCache::StructureIndex {
    LibraryIndex& index;
    explicit IndexWriter(LibraryIndex& index) : index(index) {}
    bool holdsStructure(const std::string& fileId, const std::string& sha1,
                        const std::vector<std::string>& ids) override {
        return index.holdsStructure(fileId, sha1, ids);
    }
    void writeStructure(const std::string& fileId, const std::string& sha1, const DocumentAST& ast) override {
        index.writeBlocks(fileId, std::nullopt, sha1, ast);
    }
};

std::string paragraph(int n) {
    return "Paragraph " + std::to_string(n) + " is long enough to be embedded: it runs well past eighty characters of text.";
}

class LibraryIndexMaintenanceTest : public ::testing::Test {
protected:
    test::IsolatedAppFolders folders;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    LibraryIndex index{folders.root() / "index.sqlite"};
    std::mutex lock;
    std::vector<std::string> built;  // file ids in build order
    DocumentASTCache cache{[this](const std::string& bytes, const std::string& fileId) -> std::optional<DocumentAST> {
                               {
                                   std::lock_guard guard(lock);
                                   built.push_back(fileId);
                               }
                               if (bytes.starts_with("unbuildable")) return std::nullopt;
                               DocumentAST ast = makeAST({});
                               ast.fileId = fileId;
                               if (!bytes.starts_with("no blocks"))
                                   ast.blocks.push_back(makeBlock("b1", DocumentBlockKind::paragraph, paragraph(0)));
                               return ast;
                           },
                           std::make_shared<IndexWriter>(index)};
    std::int64_t handwritingLimit = -1;
    std::optional<bool> handwritingStopAnswer;

    void SetUp() override {
        DiagnosticsLog::resetForTesting();
        AnalyticsService::install(analytics);
    }
    void TearDown() override {
        AnalyticsService::install(nullptr);
        DiagnosticsLog::resetForTesting();
    }

    LibraryIndexMaintenance::Providers providers(bool withIndexer = true) {
        LibraryIndexMaintenance::Providers providers;
        providers.makeEmbeddingBackend = [] { return std::shared_ptr<InferenceBackend>(); };
        providers.downloadableModelID = "local-model";
        providers.unloadEmbedder = [] {};
        if (withIndexer)
            providers.handwritingIndexer = [this](std::int64_t limit, const std::function<bool()>& shouldStop) {
                handwritingLimit = limit;
                handwritingStopAnswer = shouldStop();
                return std::int64_t(7);
            };
        return providers;
    }

    // Each file's bytes differ (the kind, then its name), so that no two share a stored structure.
    void storePDF(const std::string& name, const std::string& kind = "%PDF") {
        fs::path folder = AccountDataRoot::activeRoot() / "files";
        fs::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << kind << " " << name;
    }
    void indexBlocks(const std::string& fileId, int paragraphs) {
        std::vector<DocumentBlock> blocks;
        for (int i = 0; i < paragraphs; ++i)
            blocks.push_back(makeBlock("b" + std::to_string(i), DocumentBlockKind::paragraph, paragraph(i)));
        index.writeBlocks(fileId, std::nullopt, "sha-" + fileId, makeAST(std::move(blocks)));
    }
    bool logged(const std::string& line) {
        auto lines = DiagnosticsLog::recentLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
    }
};

TEST_F(LibraryIndexMaintenanceTest, BuildsTheFirstSixStoredPDFsWithoutBlocksInPathOrder) {
    for (const char* id : {"p00", "p01", "p02", "p03", "p04", "p05", "p06", "p07", "p08", "p09"}) storePDF(std::string(id) + ".pdf");
    for (const char* id : {"p01", "p04", "p08"}) indexBlocks(id, 1);
    storePDF("bad id.pdf");  // not a name the store writes
    storePDF("notes.txt");
    storePDF("P10.PDF");      // sorts before every lower-case name

    LibraryIndexMaintenance maintenance(index, cache, providers());
    auto summary = maintenance.runPasses(nullptr, {});

    EXPECT_EQ(built, (std::vector<std::string>{"P10", "p00", "p02", "p03", "p05", "p06"}));
    EXPECT_EQ(summary.structures, 6);
    EXPECT_FALSE(summary.cutOff);
    EXPECT_EQ(index.blockCount(10), (std::vector<std::string>{"p07", "p09"}));
    EXPECT_FALSE(cache.cachedAST("p00")) << "the run keeps no structure in memory";
}

TEST_F(LibraryIndexMaintenanceTest, PDFsThatGiveNoBlocksDoNotKeepLaterOnesOut) {
    storePDF("a1.pdf", "unbuildable");
    storePDF("a2.pdf", "no blocks");
    storePDF("a3.pdf", "unbuildable");
    storePDF("a4.pdf", "no blocks");
    storePDF("a5.pdf", "unbuildable");
    storePDF("a6.pdf", "no blocks");
    storePDF("b1.pdf");
    LibraryIndexMaintenance maintenance(index, cache, providers());

    auto first = maintenance.runPasses(nullptr, {});
    EXPECT_EQ(first.structures, 3) << "a structure without blocks is still a structure";
    EXPECT_EQ(built.size(), 6u);
    built.clear();
    maintenance.runPasses(nullptr, {});
    EXPECT_EQ(built, std::vector<std::string>{"b1"});
    EXPECT_EQ(maintenance.unbuildableFileIds(), (std::set<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
    built.clear();
    maintenance.runPasses(nullptr, {});
    EXPECT_TRUE(built.empty());

    // Another account's file of the same name is its own.
    AccountDataRoot::setActiveAccountID(std::string("acct-b"));
    storePDF("a1.pdf");
    built.clear();
    maintenance.runPasses(nullptr, {});
    AccountDataRoot::setActiveAccountID(std::nullopt);
    EXPECT_EQ(built, std::vector<std::string>{"a1"});
}

TEST_F(LibraryIndexMaintenanceTest, EmbedsInBatchesUpToTheBudget) {
    indexBlocks("paper", 450);
    auto backend = std::make_shared<FakeBackend>();
    LibraryIndexMaintenance maintenance(index, cache, providers());

    auto summary = maintenance.runPasses(backend, {});

    std::vector<std::size_t> expected(12, 32);
    expected.push_back(16);
    EXPECT_EQ(backend->batches, expected);
    EXPECT_EQ(summary.embedded, 400);
    EXPECT_EQ(index.embeddingCount("local-model"), 400);
    EXPECT_EQ(analytics->last("Index.maintenance").at("embedded"), "100+");
}

TEST_F(LibraryIndexMaintenanceTest, OtherModelsGoOnlyOnceTheDownloadableModelHasEveryBlock) {
    struct Case {
        std::string model;
        std::int64_t oldVectorsLeft;
    };
    for (const Case& c : {Case{"local-model", 0}, Case{"system-english", 3}}) {
        index.deleteDatabaseFiles();
        indexBlocks("paper", 3);
        index.storeEmbeddings({{"paper", "b0", {1}}, {"paper", "b1", {1}}, {"paper", "b2", {1}}}, "old-model");
        auto backend = std::make_shared<FakeBackend>();
        backend->model = c.model;
        bool unloaded = false;
        auto withUnload = providers();
        withUnload.unloadEmbedder = [&] { unloaded = true; };
        LibraryIndexMaintenance(index, cache, withUnload).runPasses(backend, {});
        EXPECT_EQ(index.embeddingCount("old-model"), c.oldVectorsLeft) << c.model;
        EXPECT_TRUE(unloaded) << c.model;
    }
}

TEST_F(LibraryIndexMaintenanceTest, AFailingBackendEndsOnlyTheEmbeddingPass) {
    indexBlocks("paper", 5);
    auto backend = std::make_shared<FakeBackend>();
    backend->fails = true;
    LibraryIndexMaintenance maintenance(index, cache, providers());

    auto summary = maintenance.runPasses(backend, {});

    EXPECT_EQ(summary.embedded, 0);
    EXPECT_EQ(summary.handwritingPages, 7);
    EXPECT_EQ(handwritingLimit, 300);
    EXPECT_EQ(handwritingStopAnswer, false) << "a run nobody can stop never stops its indexer";
    auto signal = analytics->last("Index.maintenance");
    EXPECT_EQ(signal, (AnalyticsParameters{{"structure", "0"}, {"embedded", "0"}, {"handwriting_pages", "6-20"},
                                           {"cut_off", "0"}}));
}

TEST_F(LibraryIndexMaintenanceTest, ACancelledRunBuildsNothingAndReportsTheCutOff) {
    storePDF("p1.pdf");
    indexBlocks("paper", 5);
    auto backend = std::make_shared<FakeBackend>();
    LibraryIndexMaintenance maintenance(index, cache, providers());
    std::stop_source stop;
    stop.request_stop();

    auto summary = maintenance.runPasses(backend, stop.get_token());

    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(backend->batches.empty());
    EXPECT_EQ(handwritingLimit, -1) << "the handwriting pass is skipped";
    EXPECT_EQ(summary, (LibraryIndexMaintenance::Summary{0, 0, 0, true}));
    auto signal = analytics->last("Index.maintenance");
    EXPECT_EQ(signal.at("structure"), "0");
    EXPECT_EQ(signal.at("cut_off"), "1");
}

TEST_F(LibraryIndexMaintenanceTest, WithoutBackendOrIndexerTheRunStillBuildsAndSaysWhatWasMissing) {
    storePDF("p1.pdf");
    indexBlocks("paper", 5);
    LibraryIndexMaintenance maintenance(index, cache, providers(false));

    auto summary = maintenance.backgroundRun(std::stop_source().get_token());

    EXPECT_EQ(summary, (LibraryIndexMaintenance::Summary{1, 0, 0, false}));
    EXPECT_EQ(analytics->last("Index.maintenance").at("embedded"), "0");
    EXPECT_TRUE(logged("maintenance · no embedding backend"));
    EXPECT_TRUE(logged("maintenance · no handwriting indexer"));
}

}  // namespace
}  // namespace quillar
