#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/files/AppFolders.h"
#include "Quillar/library/index/BlockSearchStatements.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::makeAST;
using test::makeBlock;

class LibraryIndexQueriesTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setShared(clock); }
    void TearDown() override { Clock::setShared(nullptr); }

    std::vector<std::string> blockIds(const std::vector<LibraryIndex::BlockHit>& hits) {
        std::vector<std::string> ids;
        for (const auto& hit : hits) ids.push_back(hit.fileId + "/" + hit.blockId);
        return ids;
    }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1'750'000'000)));
    fs::path file = folders.root() / "index" / "index.sqlite";
    LibraryIndex index{file};
};

TEST(LibraryIndexSnippet, CutsAroundTheFirstMatchByGraphemes) {
    std::string text200 = std::string(10, 'a') + "needle" + std::string(184, 'b');
    std::string text96(96, 'c');
    std::string text97(97, 'c');
    struct Case {
        std::string text, query, expected;
    } cases[] = {
        {text200, "NEEDLE", std::string(10, 'a') + "needle" + std::string(48, 'b') + "…"},
        {text96, "zzz", text96},
        {text97, "zzz", text96 + "…"},
        {std::string(60, 'x') + "end", "END", "…" + std::string(48, 'x') + "end"},
        // Lower-casing "İ" adds a scalar; the cut must still land on the original text.
        {"İİİ word tail", "word", "İİİ word tail"},
        {"Ünïcode É", "é", "Ünïcode É"},
        {"東京 大学で", "京大", "東京 大学で"},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryIndex::searchSnippet(c.text, c.query), c.expected) << c.query;
    EXPECT_EQ(LibraryIndex::searchSnippet("İİİİİ word", "word", 2), "…İ word");  // two clusters before: "İ" and the space
}

TEST_F(LibraryIndexQueriesTest, BlockSearchRanksLatinWordsAndFiltersKindsWithUnspacedWords) {
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("h", DocumentBlockKind::heading, "graph methods", 1),
                               makeBlock("p", DocumentBlockKind::paragraph, "graph graph graph 東京 methods", 2),
                               makeBlock("l", DocumentBlockKind::table, "graph 東京 item", 3)}));
    index.writeBlocks("f0", std::nullopt, std::nullopt,
                      makeAST({makeBlock("p", DocumentBlockKind::paragraph, "unrelated 東京", 1)}));

    auto ranked = index.searchBlocks("graph", 10);
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked.front().blockId, "p");  // the most occurrences ranks first

    EXPECT_EQ(blockIds(index.searchBlocks("東京", 10)), (std::vector<std::string>{"f0/p", "f1/p"}));
    EXPECT_EQ(blockIds(index.searchBlocks("graph 東京", 10)), (std::vector<std::string>{"f1/p"}));
    auto hit = index.searchBlocks("graph 東京", 10).front();
    EXPECT_EQ(hit.page, 2);
    EXPECT_EQ(hit.snippet, "graph graph graph 東京 methods");

    for (const char* empty : {"", "   ", "\"\"\""}) EXPECT_TRUE(index.searchBlocks(empty, 10).empty()) << empty;
    EXPECT_TRUE(index.searchBlocks("graph", 0).empty());
}

TEST_F(LibraryIndexQueriesTest, LiteralSearchGivesTheRowsOfTheMatchByMatchLookupInOneStatement) {
    // Papers written out of file order and rewritten, so block ids follow neither file nor reading order.
    index.writeBlocks("f2", std::nullopt, std::nullopt,
                      makeAST({makeBlock("p1", DocumentBlockKind::paragraph, "graph 東京 late", 4),
                               makeBlock("c", DocumentBlockKind::caption, "Graphs of 東京", 5)}));
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("x", DocumentBlockKind::paragraph, "stale 東京 graph")}));
    index.writeBlocks("f3", std::nullopt, std::nullopt,
                      makeAST({makeBlock("h", DocumentBlockKind::heading, "東京 graphical heading", 1),
                               makeBlock("t", DocumentBlockKind::table, "graph 東京 table", 1),
                               makeBlock("e", DocumentBlockKind::paragraph, std::nullopt, 1),
                               makeBlock("p", DocumentBlockKind::paragraph, "東京大学 and graph", 2)}));
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("b", DocumentBlockKind::paragraph, "東京 first graph", 1),
                               makeBlock("a", DocumentBlockKind::paragraph, "only 東京", 2),
                               makeBlock("z", DocumentBlockKind::heading, "graph 大学 東京", 3)}));

    // The plain statement: every full-text match of the words as typed, then its block.
    auto before = [&](const std::string& query, std::size_t limit) {
        auto terms = LibraryIndex::matchTerms(query);
        std::string sql = "SELECT b.fileId, b.blockId FROM blocks b WHERE b.kind IN ('paragraph', 'heading', 'caption')";
        std::vector<LibraryIndexDatabase::Value> values;
        if (terms.expression) {
            sql += " AND b.id IN (SELECT rowid FROM blocks_fts WHERE blocks_fts MATCH ?)";
            values.push_back(*terms.expression);
        }
        for (const auto& term : terms.literalTerms) {
            sql += " AND instr(lower(b.text), ?) > 0";
            values.push_back(term);
        }
        values.push_back(std::int64_t(limit));
        std::vector<std::string> ids;
        for (const auto& row : test::rowsOf(file, sql + " ORDER BY b.fileId, b.ordinal LIMIT ?", values))
            ids.push_back(*test::valueAs<std::string>(row, "fileId") + "/" + *test::valueAs<std::string>(row, "blockId"));
        return ids;
    };
    struct Case {
        std::string query;
        std::size_t limit;
        std::vector<std::string> ids;
    } cases[] = {
        {"東京", 10, {"f1/b", "f1/a", "f1/z", "f2/p1", "f2/c", "f3/h", "f3/p"}},
        {"graph 東京", 10, {"f1/b", "f1/z", "f2/p1", "f2/c", "f3/h", "f3/p"}},
        {"GRAPH 東京", 3, {"f1/b", "f1/z", "f2/p1"}},
        {"graph 東京 大学", 10, {"f1/z", "f3/p"}},
        {"late 東京", 10, {"f2/p1"}},
        {"stale 東京", 10, {}},
        {"missing 東京", 10, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(blockIds(index.searchBlocks(c.query, c.limit)), c.ids) << c.query;
        EXPECT_EQ(before(c.query, c.limit), c.ids) << c.query;
    }

    // Each full-text match leads by its rowid straight to its block; the full-text table's stored columns are
    // not read.
    auto plan = test::rowsOf(file, "EXPLAIN QUERY PLAN " + blocksearch::literalSearch(true, 1),
                             {std::string("\"graph\"*"), std::string("東京"), std::int64_t(10)});
    std::vector<std::string> steps;
    for (const auto& step : plan) steps.push_back(*test::valueAs<std::string>(step, "detail"));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "SEARCH b USING INTEGER PRIMARY KEY (rowid=?)"), steps.end())
        << ::testing::PrintToString(steps);
}

TEST_F(LibraryIndexQueriesTest, NearestBlocksSortStablyAndSkipWhatCannotBeScored) {
    std::string longText(90, 'x');
    index.writeBlocks("f1", std::nullopt, std::nullopt,
                      makeAST({makeBlock("a", DocumentBlockKind::paragraph, longText),
                               makeBlock("b", DocumentBlockKind::paragraph, longText),
                               makeBlock("c", DocumentBlockKind::paragraph, longText),
                               makeBlock("d", DocumentBlockKind::paragraph, longText)}));
    index.writeBlocks("f2", std::nullopt, std::nullopt, makeAST({makeBlock("e", DocumentBlockKind::paragraph, longText)}));
    float nan = std::numeric_limits<float>::quiet_NaN();
    index.storeEmbeddings({{"f1", "a", {1, 0, 0}}, {"f1", "b", {0, 0, 1}}, {"f1", "c", {nan, 0, 0}},
                           {"f1", "d", {1, 0}}, {"f2", "e", {0.5f, 0, 1}}},
                          "m");

    auto one = index.embeddedBlocksExcludingFile({1, 0, 0}, "m", 10, std::nullopt);
    ASSERT_EQ(one.size(), 5u);
    EXPECT_EQ(one[0].score, 1.0f);
    EXPECT_EQ(one[1].blockId, "d");  // a shorter vector scores over the common length
    EXPECT_TRUE(std::isnan(one.back().score));
    auto excluded = index.embeddedBlocksExcludingFile({1, 0, 0}, "m", 10, "f1");
    ASSERT_EQ(excluded.size(), 1u);
    EXPECT_EQ(excluded[0].blockId, "e");

    // Equal scores on queries 0 and 2 report query 0; a score equal to the minimum is kept; a shorter query vector
    // and a stored vector of another length are skipped.
    auto any = index.embeddedBlocks({{0, 0, 1}, {1}, {0, 0, 1}}, "m", 1.0f, 10);
    ASSERT_EQ(any.size(), 2u);
    EXPECT_EQ(any[0].block.blockId, "b");
    EXPECT_EQ(any[0].query, 0u);
    EXPECT_EQ(any[1].block.blockId, "e");
    EXPECT_TRUE(index.embeddedBlocks({}, "m", -1, 10).empty());
    EXPECT_EQ(index.embeddedBlocks({{1, 0, 0}}, "m", -1, 2).size(), 2u);
}

TEST_F(LibraryIndexQueriesTest, TitlesComeInChunksAndStatsCount) {
    std::vector<std::string> ids;
    for (int i = 0; i < 1200; ++i) ids.push_back("f" + std::to_string(i));
    for (const char* id : {"f0", "f700", "f1199"}) {
        RemoteDocument document;
        document.id = std::string("D") + id;
        document.title = std::string("T") + id;
        index.writeBlocks(id, document, std::nullopt, makeAST({makeBlock("p", DocumentBlockKind::paragraph, "x")}));
    }
    auto titles = index.documentTitles(ids);
    EXPECT_EQ(titles, (std::map<std::string, std::string>{{"f0", "Tf0"}, {"f700", "Tf700"}, {"f1199", "Tf1199"}}));
    EXPECT_EQ(index.stats(), (LibraryIndex::Stats{3, 3, 0}));
}

}  // namespace
}  // namespace quillar

namespace quillar {
namespace {

TEST(LibraryIndexNoteText, NotesAndQuotesByKind) {
    using K = AnnotationKind;
    using O = std::optional<std::string>;
    struct Case {
        K kind;
        O text, comment, quote;
        LibraryIndex::Note expected;
    } cases[] = {
        {K::highlight, "marked", "   ", std::nullopt, {std::nullopt, "marked"}},
        {K::highlight, " ", " my note ", "  q ", {"my note", "q"}},
        {K::stickyNote, "  body  ", "", std::nullopt, {"body", std::nullopt}},
        {K::freeText, "box", "comment", std::nullopt, {"comment", std::nullopt}},
        {K::image, std::nullopt, std::nullopt, std::nullopt, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryIndex::noteText(c.kind, c.text, c.comment, c.quote), c.expected) << rawValue(c.kind);
}

class LibraryIndexAnnotationQueriesTest : public LibraryIndexQueriesTest {
protected:
    TextAnnotation annotation(std::string id, AnnotationKind kind, std::optional<std::string> text,
                              std::optional<std::string> comment, int secondsLater) {
        TextAnnotation a = test::makeAnnotation(std::move(id), kind);
        a.text = std::move(text);
        a.comment = std::move(comment);
        a.createdAt += std::chrono::seconds(secondsLater);
        return a;
    }
    void fill() {
        RemoteDocument beta;
        beta.id = "DB";
        beta.title = "beta";
        RemoteDocument alpha;
        alpha.id = "DA";
        alpha.title = "Alpha";
        index.replaceAnnotations("fb", {annotation("b1", AnnotationKind::highlight, "graph text", "note b", 1)}, beta);
        index.replaceAnnotations("fa", {annotation("a1", AnnotationKind::highlight, "東京 大学", "   ", 2),
                                        annotation("a2", AnnotationKind::stickyNote, " sticky ", "", 3)},
                                 alpha);
        LibraryIndexDatabase db(file);
        db.run("INSERT INTO zozudu_annotations (library, annotationKey, fileId, kind, page, text, comment, color) "
               "VALUES ('L', 'Z1', 'fz', 'highlight', 4, 'quoted', 'zozudu note', '#ff0'), "
               "('L', 'Z2', 'fa', 'highlight', 1, 'q', 'hidden: own annotations indexed', '#ff0'), "
               "('M', 'Z3', 'fz', 'highlight', 1, 'q', 'other library', '#ff0')");
    }
};

TEST_F(LibraryIndexAnnotationQueriesTest, NotesListOwnByTitleThenZozuduOfUnindexedPapers) {
    fill();
    auto notes = index.searchOwnAnnotations("L", std::nullopt, 10);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].annotationId, "a2");  // "Alpha" before "beta"; a1's blank comment is no note
    EXPECT_EQ(notes[0].note, "sticky");
    EXPECT_EQ(notes[1].annotationId, "b1");
    EXPECT_EQ(notes[1].quote, "graph text");
    EXPECT_EQ(notes[2], (LibraryIndex::OwnNoteRow{"Z1", "fz", std::nullopt, "", AnnotationKind::highlight, 4,
                                                  std::nullopt, "zozudu note", "quoted", true}));
    EXPECT_EQ(index.searchOwnAnnotations("L", std::nullopt, 2).size(), 2u);
    EXPECT_EQ(index.searchOwnAnnotations(std::nullopt, std::nullopt, 10).size(), 2u);
    auto scoped = index.searchOwnAnnotations("L", LibraryIndex::AnnotationScope{{"fz"}, {"DB"}}, 10);
    ASSERT_EQ(scoped.size(), 2u);
    EXPECT_EQ(scoped[0].annotationId, "b1");
    EXPECT_EQ(scoped[1].annotationId, "Z1");
}

TEST_F(LibraryIndexAnnotationQueriesTest, ListingAndSearchFindOwnAnnotations) {
    fill();
    auto listing = index.ownAnnotations(std::nullopt, 10);
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_EQ(listing[0].snippet, "東京大学");  // a highlight's spaces between CJK characters go
    EXPECT_EQ(listing[0].documentTitle, "Alpha");
    EXPECT_EQ(listing[0].id(), "fa:a1");
    EXPECT_EQ(index.ownAnnotations(LibraryIndex::AnnotationScope{{}, {"DB"}}, 10).size(), 1u);

    struct Case {
        std::string query;
        std::vector<std::string> ids;
    } cases[] = {
        {"graph", {"b1"}}, {"NOTE", {"b1"}}, {"京大", {"a1"}}, {"sticky", {"a2"}}, {"   ", {}}, {"\"\"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ids;
        for (const auto& hit : index.searchAnnotations(c.query, std::nullopt, 10)) ids.push_back(hit.annotationId);
        EXPECT_EQ(ids, c.ids) << c.query;
    }
    EXPECT_TRUE(index.searchAnnotations("graph", LibraryIndex::AnnotationScope{{"fa"}, {}}, 10).empty());
    EXPECT_EQ(index.searchAnnotations("graph", std::nullopt, 10).front().snippet, "graph text");
}

}  // namespace
}  // namespace quillar
