#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Quillar/library/index/BlockRanking.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Value = LibraryIndexDatabase::Value;

// splitmix64, so every run writes the same library.
class Random {
public:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }

private:
    std::uint64_t state_ = 55;
};

const std::vector<std::string> baseWords = {
    "model", "models", "modelling", "remodel", "graph", "graphs", "graphical", "network", "networks", "state",
    "statement", "stated", "learning", "learned", "relearning", "energy", "spectrum", "Modèle", "café", "CAFÉ",
    "naïve", "data", "dataset", "results", "the", "of", "and", "a", "in", "is", "2019", "x2", "über", "Über"};

// Prose with a long tail: early words are common, later ones rare; headings repeat across papers, so that equal
// scores occur and their order shows.
std::string prose(Random& random, std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        std::size_t rank = std::min(random.below(baseWords.size()), random.below(baseWords.size()));
        text += (i ? " " : "") + baseWords[rank];
    }
    return text;
}

DocumentAST paper(Random& random, std::size_t blocks) {
    DocumentAST ast;
    for (std::size_t i = 0; i < blocks; ++i) {
        const std::size_t roll = random.below(10);
        DocumentBlockKind kind = roll < 2   ? DocumentBlockKind::heading
                                 : roll < 3 ? DocumentBlockKind::caption
                                 : roll < 4 ? DocumentBlockKind::table
                                            : DocumentBlockKind::paragraph;
        std::optional<std::string> text;
        if (kind == DocumentBlockKind::heading) text = random.below(2) ? "Results" : "Introduction of the model";
        else if (roll != 9 || random.below(4)) text = prose(random, 3 + random.below(40));
        ast.blocks.push_back(test::makeBlock("b" + std::to_string(i), kind, text, std::int64_t(1 + i / 5)));
        ast.blocks.back().sectionPath = {"S" + std::to_string(i / 7)};
    }
    return ast;
}

class BlockSearchRankingTest : public ::testing::Test {
protected:
    // The library as the search before this one kept it: full-text rows that copy their block's ids, searched
    // with bm25 in SQL, then joined to their blocks by those ids.
    void writeEarlierShape() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(earlier.string() + suffix);
        LibraryIndexDatabase db(earlier);
        db.execute(R"sql(
CREATE TABLE blocks (id INTEGER PRIMARY KEY, fileId TEXT NOT NULL, blockId TEXT NOT NULL, kind TEXT NOT NULL,
  ordinal INTEGER NOT NULL, sectionPath TEXT NOT NULL, text TEXT NOT NULL, page INTEGER NOT NULL,
  UNIQUE (fileId, blockId));
CREATE VIRTUAL TABLE blocks_fts USING fts5(fileId UNINDEXED, blockId UNINDEXED, text,
  tokenize='unicode61 remove_diacritics 2');
)sql");
        db.transaction([&] {
            for (const auto& row : test::rowsOf(file, "SELECT id, fileId, blockId, kind, ordinal, sectionPath, text, "
                                                      "page FROM blocks ORDER BY id")) {
                std::vector<Value> values;
                for (const auto& [name, value] : row.columns()) values.push_back(value);
                db.run("INSERT INTO blocks VALUES (?, ?, ?, ?, ?, ?, ?, ?)", values);
                const auto& kind = *test::valueAs<std::string>(row, "kind");
                const auto& text = *test::valueAs<std::string>(row, "text");
                if (text.empty() || (kind != "heading" && kind != "paragraph" && kind != "caption")) continue;
                db.run("INSERT INTO blocks_fts (rowid, fileId, blockId, text) VALUES (?, ?, ?, ?)",
                       {row["id"], row["fileId"], row["blockId"], text});
            }
        });
    }

    std::vector<LibraryIndex::BlockHit> earlierSearch(const std::string& query, std::size_t limit) {
        auto expression = LibraryIndex::ftsMatchExpression(query);
        std::vector<LibraryIndex::BlockHit> hits;
        if (!expression) return hits;
        for (const auto& row : test::rowsOf(
                 earlier,
                 "SELECT b.fileId, b.blockId, b.sectionPath, b.text, b.page\n"
                 "FROM (SELECT fileId, blockId, bm25(blocks_fts) AS score FROM blocks_fts WHERE blocks_fts MATCH ?\n"
                 "ORDER BY score LIMIT ?) f\n"
                 "JOIN blocks b ON b.fileId = f.fileId AND b.blockId = f.blockId\nORDER BY f.score",
                 {*expression, std::int64_t(limit)})) {
            LibraryIndex::BlockHit hit;
            hit.fileId = *test::valueAs<std::string>(row, "fileId");
            hit.blockId = *test::valueAs<std::string>(row, "blockId");
            const auto& path = *test::valueAs<std::string>(row, "sectionPath");
            if (!path.empty()) hit.sectionPath = {path};
            hit.snippet = LibraryIndex::searchSnippet(*test::valueAs<std::string>(row, "text"), query);
            hit.page = *test::valueAs<std::int64_t>(row, "page");
            hits.push_back(std::move(hit));
        }
        return hits;
    }

    void expectSameAsEarlier(LibraryIndex& index, const char* when) {
        writeEarlierShape();
        std::vector<std::string> queries = {"the", "model", "mod", "MODEL", "modele", "Modèle", "graph network",
                                            "state", "stat", "café", "cafe", "naive", "über", "2019", "x2",
                                            "results", "introduction", "learn", "re", "of the", "data set",
                                            "zzz", "model zzz", "state-of", "x2-graph"};
        queries.insert(queries.end(), baseWords.begin(), baseWords.end());
        for (const auto& query : queries)
            for (std::size_t limit : {3, 50, 1000})
                EXPECT_EQ(index.searchBlocks(query, limit), earlierSearch(query, limit))
                    << when << ": " << query << " " << limit;
        for (const std::string& word : baseWords)
            EXPECT_FALSE(index.searchBlocks(word, 1).empty()) << word;  // the library does hold every word
    }

    test::IsolatedAppFolders folders;
    fs::path file = folders.root() / "index" / "index.sqlite";
    fs::path earlier = folders.root() / "earlier" / "index.sqlite";
};

TEST_F(BlockSearchRankingTest, FindsTheSameHitsInTheSameOrderWithTheSameSnippetsAsTheSearchInSQL) {
    Random random;
    LibraryIndex index(file);
    std::vector<LibraryIndex::PaperWrite> batch;
    for (int p = 0; p < 40; ++p) {
        batch.push_back({"f" + std::to_string(p), std::nullopt, std::nullopt, paper(random, 25), std::nullopt});
        if (batch.size() == 16) {
            index.writePapers(std::move(batch));
            batch.clear();
        }
    }
    index.writePapers(std::move(batch));
    index.writeBlocks("single", std::nullopt, std::nullopt, paper(random, 10));
    expectSameAsEarlier(index, "filled");

    // Rewritten papers give their rows new ids (and a removed last row's id is given again), after the kept
    // lengths were read.
    for (int p : {39, 3, 17}) index.writeBlocks("f" + std::to_string(p), std::nullopt, std::nullopt, paper(random, 30));
    index.writeBlocks("single", std::nullopt, std::nullopt, {});
    index.writeBlocks("late", std::nullopt, std::nullopt, paper(random, 12));
    expectSameAsEarlier(index, "rewritten");

    // Another connection's writes move the generation on; the kept lengths are read again.
    {
        LibraryIndex other(file);
        other.writeBlocks("f5", std::nullopt, std::nullopt, paper(random, 20));
        other.writePapers({{"f6", std::nullopt, std::nullopt, paper(random, 5), std::nullopt}});
    }
    expectSameAsEarlier(index, "written elsewhere");
}

TEST_F(BlockSearchRankingTest, RanksPrefixWordsItselfAndLeavesPhrasesToTheTable) {
    Random random;
    {
        LibraryIndex index(file);
        index.writeBlocks("f1", std::nullopt, std::nullopt, paper(random, 40));
    }
    LibraryIndexDatabase db(file);
    BlockRanking& ranking = BlockRanking::install(db);
    auto expression = [](const char* query) { return *LibraryIndex::ftsMatchExpression(query); };
    EXPECT_TRUE(ranking.best(expression("model graph"), 10));
    EXPECT_TRUE(ranking.best(expression("MODÈLE"), 10));
    // Nothing starts with the word: nothing to rank, and nothing found.
    ASSERT_TRUE(ranking.best(expression("zzz"), 10));
    EXPECT_TRUE(ranking.best(expression("zzz"), 10)->empty());
    // Two tokens make a phrase, which only the table can match.
    EXPECT_FALSE(ranking.best(expression("state-of"), 10));
    EXPECT_FALSE(ranking.best("model", 10));  // not an expression of prefix words
    EXPECT_EQ(*ranking.spelledOut(expression("modell")), "(\"modelling\")");
    EXPECT_EQ(ranking.spelledOut(expression("zzz")), std::nullopt);
}

}  // namespace
}  // namespace quillar
