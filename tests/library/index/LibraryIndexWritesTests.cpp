#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/index/BlockSearchStatements.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/structure/store/DocumentASTStore.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Blob = LibraryIndexDatabase::Blob;
using Null = LibraryIndexDatabase::Null;
using test::countOf;
using test::makeAnnotation;
using test::makeAST;
using test::makeBlock;
using test::rowsOf;
using test::valueAs;

constexpr std::int64_t startSeconds = 1'750'000'000;

TimePoint at(std::int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

class LibraryIndexWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiagnosticsLog::resetForTesting();
        Clock::setShared(clock);
    }
    void TearDown() override {
        Clock::setShared(nullptr);
        DiagnosticsLog::resetForTesting();
    }
    std::size_t logLinesContaining(const std::string& text) const {
        auto lines = DiagnosticsLog::recentLines();
        return std::size_t(std::count_if(lines.begin(), lines.end(),
                                         [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(at(startSeconds));
    fs::path file = folders.root() / "index" / "index.sqlite";
};

TEST_F(LibraryIndexWritesTest, BlocksAreStoredCleanedAndOnlyTextKindsAreSearchable) {
    LibraryIndex index(file);
    DocumentBlock heading = makeBlock("h", DocumentBlockKind::heading, "Intro\u00ADduction", 2);
    heading.sectionPath = {"Part I", "Intro"};
    DocumentBlock paragraph = makeBlock("p", DocumentBlockKind::paragraph, "Infor- mation wo\u034Frd [3]", 3);
    paragraph.fingerprint = std::uint64_t(1) << 63;
    DocumentBlock figure = makeBlock("f", DocumentBlockKind::figure, "Figure words", 3);
    DocumentBlock empty = makeBlock("e", DocumentBlockKind::paragraph, std::nullopt, 0);
    RemoteDocument document;
    document.id = "DOC";
    document.title = "Title";
    document.authors = {"A", "B"};
    document.year = 2020;
    document.groupID = "G";
    index.writeBlocks("file1", document, "sha1", makeAST({heading, paragraph, figure, empty}));

    auto blocks = rowsOf(file, "SELECT * FROM blocks WHERE fileId = 'file1' ORDER BY ordinal");
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(*valueAs<std::string>(blocks[0], "kind"), "heading");
    EXPECT_EQ(*valueAs<std::string>(blocks[0], "sectionPath"), "Part I\x1FIntro");
    EXPECT_EQ(*valueAs<std::int64_t>(blocks[0], "page"), 2);
    EXPECT_EQ(*valueAs<std::string>(blocks[1], "text"), "Infor- mation word [3]");
    EXPECT_EQ(*valueAs<std::string>(blocks[1], "normalizedText"), "information word");
    EXPECT_EQ(*valueAs<std::int64_t>(blocks[1], "fingerprint"), std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(std::holds_alternative<Null>(blocks[2]["fingerprint"]));
    EXPECT_EQ(*valueAs<std::string>(blocks[3], "text"), "");
    EXPECT_EQ(*valueAs<std::string>(blocks[3], "normalizedText"), "");
    EXPECT_EQ(*valueAs<std::int64_t>(blocks[3], "page"), 0);
    EXPECT_EQ(*valueAs<std::int64_t>(blocks[3], "ordinal"), 3);

    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), 2);
    auto expression = LibraryIndex::ftsMatchExpression("word");
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts f JOIN blocks b ON b.id = f.rowid "
                            "WHERE blocks_fts MATCH ? AND b.blockId = 'p'",
                      {*expression}),
              1);

    auto documents = rowsOf(file, "SELECT * FROM documents");
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(*valueAs<std::string>(documents[0], "documentId"), "DOC");
    EXPECT_EQ(*valueAs<std::string>(documents[0], "authors"), "A; B");
    EXPECT_EQ(*valueAs<std::int64_t>(documents[0], "year"), 2020);
    EXPECT_EQ(*valueAs<std::string>(documents[0], "contentSha1"), "sha1");
    EXPECT_EQ(*valueAs<double>(documents[0], "structureIndexedAt"), double(startSeconds));
    EXPECT_TRUE(std::holds_alternative<Null>(documents[0]["annotationsIndexedAt"]));
}

TEST_F(LibraryIndexWritesTest, RewritingKeepsStoredFactsAndDropsWhatTheStructureLost) {
    LibraryIndex index(file);
    std::string longText(90, 'x');
    auto block = [&](const char* id) { return makeBlock(id, DocumentBlockKind::paragraph, longText + id); };
    RemoteDocument document;
    document.id = "DOC";
    document.title = "Kept title";
    index.writeBlocks("file1", document, "sha1", makeAST({block("a"), block("b"), block("c")}));
    index.storeEmbeddings({{"file1", "a", {1}}, {"file1", "b", {2}}, {"file1", "c", {3}}}, "m");

    clock->advance(std::chrono::seconds(60));
    DocumentBlock changed = makeBlock("a", DocumentBlockKind::paragraph, longText + " new text");
    index.writeBlocks("file1", std::nullopt, std::nullopt, makeAST({changed}));

    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks"), 1);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), 1);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM embeddings WHERE blockId = 'a'"), 1);
    EXPECT_EQ(index.embeddingCount("m"), 1);
    auto row = rowsOf(file, "SELECT title, contentSha1, structureIndexedAt FROM documents").front();
    EXPECT_EQ(*valueAs<std::string>(row, "title"), "Kept title");
    EXPECT_EQ(*valueAs<std::string>(row, "contentSha1"), "sha1");
    EXPECT_EQ(*valueAs<double>(row, "structureIndexedAt"), double(startSeconds + 60));
}

TEST_F(LibraryIndexWritesTest, RewritingAPaperRemovesItsSearchRowsThroughItsBlocksAndNoOtherPapers) {
    LibraryIndex index(file);
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("h", DocumentBlockKind::heading, "alpha heading"),
                               makeBlock("t", DocumentBlockKind::table, "alpha table"),
                               makeBlock("p", DocumentBlockKind::paragraph, "alpha words")}));
    index.writeBlocks("f2", std::nullopt, std::nullopt,
                      makeAST({makeBlock("p", DocumentBlockKind::paragraph, "alpha other paper")}));
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("p", DocumentBlockKind::paragraph, "beta words")}));

    auto ids = [](const std::vector<LibraryIndex::BlockHit>& hits) {
        std::vector<std::string> found;
        for (const auto& hit : hits) found.push_back(hit.fileId + "/" + hit.blockId);
        return found;
    };
    EXPECT_EQ(ids(index.searchBlocks("alpha", 10)), std::vector<std::string>{"f2/p"});
    EXPECT_EQ(ids(index.searchBlocks("beta", 10)), std::vector<std::string>{"f1/p"});
    // Every search row is its block's, under the block's id.
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), 2);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts f JOIN blocks b ON b.id = f.rowid AND b.text = f.text"),
              2);

    // The paper's search rows are reached by rowid, not by reading the whole full-text table.
    auto plan = rowsOf(file, std::string("EXPLAIN QUERY PLAN ") + blocksearch::deleteSearchRow, {std::int64_t(1)});
    bool readsTheSearchTable = false;
    for (const auto& step : plan) {
        const auto& detail = *valueAs<std::string>(step, "detail");
        if (detail.find("blocks_fts") == std::string::npos) continue;
        readsTheSearchTable = true;
        EXPECT_EQ(detail.find("SCAN blocks_fts VIRTUAL TABLE INDEX 0:", 0), 0u) << detail;
        EXPECT_NE(detail.back(), ':') << "a full scan: " << detail;
    }
    EXPECT_TRUE(readsTheSearchTable);
}

TEST_F(LibraryIndexWritesTest, HoldsStructureOnlyForTheSameStampAndIdsInOrder) {
    LibraryIndex index(file);
    auto block = [](const char* id) { return makeBlock(id, DocumentBlockKind::paragraph, std::string("text ") + id); };
    EXPECT_FALSE(index.holdsStructure("file1", "sha1", {}));  // nothing indexed
    index.writeBlocks("file1", std::nullopt, "sha1", makeAST({block("a"), block("b")}));
    EXPECT_TRUE(index.holdsStructure("file1", "sha1", {"a", "b"}));
    EXPECT_FALSE(index.holdsStructure("file1", "sha2", {"a", "b"}));
    EXPECT_FALSE(index.holdsStructure("file1", "sha1", {"b", "a"}));
    EXPECT_FALSE(index.holdsStructure("file1", "sha1", {"a"}));
}

TEST_F(LibraryIndexWritesTest, AnnotationRowsFollowTheirLiveRecords) {
    LibraryIndex index(file);
    TextAnnotation highlight = makeAnnotation("h1");
    highlight.text = "marked";
    highlight.comment = "  a note \n";
    highlight.color = {300, -5, 16};
    highlight.positions = {AnnotationPosition{{0, 20}, {10, 10}, 4}, AnnotationPosition{{0, 10}, {10, 0}, 5}};
    highlight.anchor = StructuralAnchor{};
    highlight.anchor->blockID = "b7";
    highlight.anchor->sectionPath = {"One", "Two"};
    TextAnnotation quoted = makeAnnotation("u1", AnnotationKind::underline);
    quoted.anchor = StructuralAnchor{};
    quoted.anchor->blockID = "b8";
    quoted.anchor->quote = StructuralAnchor::TextQuote{"qu\u034Fote", "", ""};
    quoted.comment = " \n ";
    TextAnnotation sticky = makeAnnotation("s1", AnnotationKind::stickyNote);
    sticky.comment = "body";
    TextAnnotation tombstoned = makeAnnotation("t1");
    tombstoned.tombstonedAt = at(1);
    TextAnnotation deleting = makeAnnotation("d1");
    deleting.pendingOp = AnnotationPendingOp::delete_;
    index.replaceAnnotations("file1", {highlight, quoted, sticky, tombstoned, deleting});

    auto rows = rowsOf(file, "SELECT * FROM annotations ORDER BY annotationId");
    ASSERT_EQ(rows.size(), 3u);
    const auto& h = rows[0];
    EXPECT_EQ(*valueAs<std::string>(h, "kind"), "highlight");
    EXPECT_EQ(*valueAs<std::string>(h, "color"), "#ff0010");
    EXPECT_EQ(*valueAs<std::int64_t>(h, "page"), 4);
    EXPECT_EQ(*valueAs<std::string>(h, "comment"), "a note");
    EXPECT_EQ(*valueAs<std::string>(h, "blockId"), "b7");
    EXPECT_EQ(*valueAs<std::string>(h, "sectionPath"), "One\x1FTwo");
    EXPECT_TRUE(std::holds_alternative<Null>(h["quote"]));
    EXPECT_EQ(*valueAs<double>(h, "createdAt"), 1'700'000'000.0);
    const auto& s = rows[1];
    EXPECT_EQ(*valueAs<std::string>(s, "kind"), "sticky_note");
    EXPECT_TRUE(std::holds_alternative<Null>(s["comment"]));
    EXPECT_TRUE(std::holds_alternative<Null>(s["blockId"]));
    EXPECT_EQ(*valueAs<std::string>(s, "sectionPath"), "");
    EXPECT_EQ(*valueAs<std::int64_t>(s, "page"), 1);
    const auto& u = rows[2];
    EXPECT_EQ(*valueAs<std::string>(u, "quote"), "quote");
    EXPECT_TRUE(std::holds_alternative<Null>(u["comment"]));

    auto fts = rowsOf(file, "SELECT a.annotationId, f.text, f.comment, f.quote FROM annotations_fts f "
                            "JOIN annotations a ON a.id = f.rowid ORDER BY a.annotationId");
    ASSERT_EQ(fts.size(), 3u);
    EXPECT_EQ(*valueAs<std::string>(fts[0], "quote"), "");
    EXPECT_EQ(*valueAs<std::string>(fts[1], "text"), "");

    clock->advance(std::chrono::seconds(5));
    index.replaceAnnotations("file1", {tombstoned});
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations"), 0);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations_fts"), 0);
    EXPECT_EQ(index.annotationsIndexedAt("file1"), at(startSeconds + 5));
    EXPECT_EQ(index.annotationsIndexedAt("never"), std::nullopt);
}

TEST_F(LibraryIndexWritesTest, AnIdIndexedForAnotherPaperIsSkippedNotFatal) {
    LibraryIndex index(file);
    index.replaceAnnotations("file1", {makeAnnotation("shared"), makeAnnotation("own1")});
    index.replaceAnnotations("file2", {makeAnnotation("shared"), makeAnnotation("own2"), makeAnnotation("own2")});

    EXPECT_TRUE(index.annotationsIndexedAt("file1"));
    EXPECT_TRUE(index.annotationsIndexedAt("file2"));
    auto ids = [&](const char* fileId) {
        std::vector<std::string> out;
        for (const auto& row : rowsOf(file, "SELECT annotationId FROM annotations WHERE fileId = ? ORDER BY 1",
                                      {std::string(fileId)}))
            out.push_back(*valueAs<std::string>(row, "annotationId"));
        return out;
    };
    EXPECT_EQ(ids("file1"), (std::vector<std::string>{"own1", "shared"}));
    EXPECT_EQ(ids("file2"), (std::vector<std::string>{"own2"}));
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations_fts"), 3);
    EXPECT_EQ(logLinesContaining("[index] annotation skipped · id already indexed id=shared file=file2 holder=file1"),
              1u);
    EXPECT_EQ(logLinesContaining("annotations failed"), 0u);
}

TEST_F(LibraryIndexWritesTest, ABulkWriteLosesOnlyThePaperThatFails) {
    LibraryIndex index(file);
    auto paper = [](const char* fileId, std::vector<DocumentBlock> blocks) {
        return LibraryIndex::PaperWrite{fileId, std::nullopt, "sha", makeAST(std::move(blocks)),
                                        std::vector<TextAnnotation>{makeAnnotation(std::string(fileId) + "-a")}};
    };
    std::vector<LibraryIndex::PaperWrite> batch;
    batch.push_back(paper("good1", {makeBlock("b", DocumentBlockKind::paragraph, "kept words")}));
    // Two blocks with one id cannot both be stored.
    batch.push_back(paper("bad", {makeBlock("b", DocumentBlockKind::paragraph, "lost words"),
                                  makeBlock("b", DocumentBlockKind::heading, "lost heading")}));
    batch.push_back(paper("good2", {makeBlock("b", DocumentBlockKind::heading, "kept heading")}));
    index.writePapers(std::move(batch));

    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks"), 2);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks WHERE fileId = 'bad'"), 0);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks_fts"), 2);
    EXPECT_EQ(index.searchBlocks("kept", 10).size(), 2u);
    EXPECT_TRUE(index.searchBlocks("lost", 10).empty());
    // Its annotations are a write of their own, as replaceAnnotations would make it.
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations"), 3);
    EXPECT_TRUE(index.annotationsIndexedAt("bad"));
    EXPECT_EQ(logLinesContaining("[index] structure failed: sqlite 19"), 1u);
    EXPECT_EQ(logLinesContaining("failed"), 1u);
}

TEST_F(LibraryIndexWritesTest, WritesFromManyThreadsNeverInterleave) {
    LibraryIndex index(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 15; ++i) {
                std::string fileId = "file" + std::to_string(t) + "-" + std::to_string(i);
                index.writeBlocks(fileId, std::nullopt, "sha",
                                  makeAST({makeBlock("b", DocumentBlockKind::paragraph, std::string(90, 'w'))}));
                index.replaceAnnotations(fileId, {makeAnnotation(fileId + "-a")});
                index.storeEmbeddings({{fileId, "b", {1, 2}}}, "m");
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM blocks"), 60);
    EXPECT_EQ(countOf(file, "SELECT COUNT(*) FROM annotations"), 60);
    EXPECT_EQ(index.embeddingCount("m"), 60);
    EXPECT_EQ(logLinesContaining("failed"), 0u);
}

TEST_F(LibraryIndexWritesTest, CatchUpCopiesSidecarsAndStoredStructuresFromDisk) {
    const std::string sha(40, 'a');
    fs::path sidecars = folders.root() / "sidecars";
    fs::create_directories(sidecars);
    auto sidecarFile = [&](const std::string& name, TimePoint modified) {
        fs::path path = sidecars / name;
        std::ofstream(path) << "{}";
        fs::last_write_time(path, std::chrono::file_clock::from_sys(modified));
        return path;
    };
    fs::path older = sidecarFile("older.json", at(startSeconds - 100));
    fs::path same = sidecarFile("same.json", at(startSeconds));
    fs::path broken = sidecarFile("broken.json", at(startSeconds - 100));

    DocumentAST stored = makeAST({makeBlock("b1", DocumentBlockKind::paragraph, "Stored paragraph")});
    ASSERT_EQ(DocumentASTStore::save(stored, sha, DocumentASTStore::structureFolder(AccountDataRoot::activeRoot())),
              DocumentASTStore::SaveOutcome::written);

    std::vector<std::string> askedForContent;
    LibraryIndexSources sources;
    sources.sidecars = [&] {
        return std::vector<LibraryIndexSources::Sidecar>{{"paper1", std::nullopt, older, std::nullopt},
                                                         {"../evil", std::nullopt, same, std::nullopt},
                                                         {"paper3", std::nullopt, broken, std::nullopt},
                                                         {"paper4", std::nullopt, sidecars / "gone.json", std::nullopt}};
    };
    sources.sidecarAnnotations = [&](const fs::path& path) -> std::optional<std::vector<TextAnnotation>> {
        if (path == broken || path == sidecars / "gone.json") return std::nullopt;
        return std::vector<TextAnnotation>{makeAnnotation(path.stem().string())};
    };
    sources.storedDocument = [](const std::string& fileId) -> std::optional<RemoteDocument> {
        RemoteDocument document;
        document.id = "doc-" + fileId;
        document.title = "Title of " + fileId;
        return document;
    };
    sources.contentSha1 = [&](const std::string& fileId) -> std::optional<std::string> {
        askedForContent.push_back(fileId);
        return fileId == "paper1" ? std::optional(sha) : std::nullopt;
    };
    LibraryIndex index(file, sources);

    EXPECT_EQ(index.indexStructure(), (LibraryIndex::CatchUpCounts{2, 1}));
    EXPECT_TRUE(index.countBlocks("paper1"));
    EXPECT_TRUE(index.annotationsIndexedAt("../evil"));
    EXPECT_EQ(askedForContent, (std::vector<std::string>{"paper1", "paper3", "paper4"}));
    EXPECT_EQ(*valueAs<std::string>(rowsOf(file, "SELECT title FROM documents WHERE fileId = 'paper1'").front(), "title"),
              "Title of paper1");

    // Indexed at or after the sidecar's date: left alone; a sidecar written since: indexed again.
    EXPECT_EQ(index.indexStructure(), (LibraryIndex::CatchUpCounts{0, 0}));
    sidecarFile("same.json", at(startSeconds + 1));
    EXPECT_EQ(index.indexStructure(), (LibraryIndex::CatchUpCounts{1, 0}));
}

TEST_F(LibraryIndexWritesTest, EmbeddingsAreKeptPerBlockAndModelAsLittleEndianFloats) {
    LibraryIndex index(file);
    index.storeEmbeddings({}, "m");
    EXPECT_FALSE(fs::exists(file)) << "an empty batch opens nothing";

    std::vector<DocumentBlock> blocks{makeBlock("short", DocumentBlockKind::paragraph, std::string(79, 'e')),
                                      makeBlock("p80", DocumentBlockKind::paragraph, std::string(80, 'e')),
                                      makeBlock("c90", DocumentBlockKind::caption, std::string(45, 'e') + "\u00E9" +
                                                                                    std::string(44, 'e')),
                                      makeBlock("h99", DocumentBlockKind::heading, std::string(99, 'e')),
                                      makeBlock("p95", DocumentBlockKind::paragraph, std::string(95, 'e'))};
    index.writeBlocks("file1", std::nullopt, "sha", makeAST(blocks));
    auto pendingIds = [&](const std::string& model, std::size_t limit) {
        std::vector<std::string> ids;
        for (const auto& block : index.blocksMissingEmbeddings(model, limit)) ids.push_back(block.blockId);
        return ids;
    };
    EXPECT_EQ(pendingIds("A", 10), (std::vector<std::string>{"p95", "c90", "p80"}));
    EXPECT_EQ(pendingIds("A", 1), std::vector<std::string>{"p95"});
    EXPECT_EQ(index.blocksMissingEmbeddings("A", 1).front(), (LibraryIndex::PendingBlock{"file1", "p95",
                                                                                          std::string(95, 'e')}));

    std::vector<float> vector(384);
    for (std::size_t i = 0; i < vector.size(); ++i) vector[i] = float(i) + 0.5f;
    index.storeEmbeddings({{"file1", "p95", vector}, {"file1", "c90", {1, 2}}, {"file1", "p80", {}}}, "A");
    index.storeEmbeddings({{"file1", "c90", {3, 4, 5}}}, "A");
    index.storeEmbeddings({{"file1", "p80", {9}}}, "B");
    EXPECT_EQ(index.embeddingCount("A"), 3);
    EXPECT_TRUE(pendingIds("A", 10).empty());
    EXPECT_EQ(pendingIds("B", 10), (std::vector<std::string>{"p95", "c90"}));

    auto stored = rowsOf(file, "SELECT dims, vector FROM embeddings WHERE blockId = ? AND model = 'A'",
                         {std::string("p95")});
    EXPECT_EQ(*valueAs<std::int64_t>(stored.front(), "dims"), 384);
    const Blob& blob = *valueAs<Blob>(stored.front(), "vector");
    ASSERT_EQ(blob.size(), 1536u);
    const Blob firstFloat{0x00, 0x00, 0x00, 0x3F};  // 0.5f, least significant byte first
    EXPECT_EQ(Blob(blob.begin(), blob.begin() + 4), firstFloat);
    EXPECT_EQ(LibraryIndex::vectorFromBlob(blob), vector);
    auto replaced = rowsOf(file, "SELECT dims, vector FROM embeddings WHERE blockId = 'c90' AND model = 'A'");
    EXPECT_EQ(LibraryIndex::vectorFromBlob(*valueAs<Blob>(replaced.front(), "vector")), (std::vector<float>{3, 4, 5}));
    auto empty = rowsOf(file, "SELECT dims, length(vector) AS bytes FROM embeddings WHERE blockId = 'p80' AND "
                              "model = 'A'");
    EXPECT_EQ(*valueAs<std::int64_t>(empty.front(), "dims"), 0);
    EXPECT_EQ(*valueAs<std::int64_t>(empty.front(), "bytes"), 0);
    EXPECT_EQ(LibraryIndex::vectorFromBlob(Blob{0, 0, 0x80, 0x3F, 7}), std::vector<float>{1.0f});

    index.deleteEmbeddingsOfOtherModels("B");
    EXPECT_EQ(index.embeddingCount("A"), 0);
    EXPECT_EQ(index.embeddingCount("B"), 1);
}

}  // namespace
}  // namespace quillar
