#include <gtest/gtest.h>

#include "Platform/files/AppFolders.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Row = LibraryIndex::ZozuduAnnotationRow;
using test::countOf;

constexpr const char* library = "acct|personal";

Row cached(std::string key, std::string fileId, std::optional<std::string> text,
           std::optional<std::string> comment = std::nullopt, std::int64_t page = 1) {
    return {std::move(key), std::move(fileId), AnnotationKind::highlight, page, std::move(text), std::move(comment),
            "#aabbcc", std::nullopt};
}

class ZozuduAnnotationCacheTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setShared(clock); }
    void TearDown() override { Clock::setShared(nullptr); }

    std::vector<std::string> keys(const std::vector<LibraryAnnotationHit>& hits) {
        std::vector<std::string> result;
        for (const auto& hit : hits) result.push_back(hit.annotationId);
        return result;
    }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1'750'000'000)));
    fs::path file = folders.root() / "index" / "index.sqlite";
    LibraryIndex index{file};
};

TEST_F(ZozuduAnnotationCacheTest, WritesReplaceOrApplyChangesAndStoreTheVersion) {
    EXPECT_EQ(index.zozuduAnnotationsVersion(library), std::nullopt);
    index.applyZozuduAnnotations(true, library, {}, {cached("A", "f1", "one"), cached("B", "f1", "two")}, 7);
    EXPECT_EQ(index.zozuduAnnotationsVersion(library), 7);
    index.applyZozuduAnnotations(false, library, {"A", "C"}, {cached("C", "f2", "three")}, 9);
    auto rows = index.zozuduAnnotationsOfLibrary(library);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "B");
    EXPECT_EQ(rows[1], cached("C", "f2", "three"));  // deleted and sent again: present
    EXPECT_EQ(index.zozuduAnnotationsVersion(library), 9);
    index.applyZozuduAnnotations(true, library, {}, {cached("D", "f1", "four")}, 10);
    EXPECT_EQ(index.zozuduAnnotationsOfLibrary(library).size(), 1u);

    struct Case {
        const char* stored;
        std::optional<std::int64_t> version;
    } cases[] = {{"12", 12}, {"+3", 3}, {"-4", -4}, {"12a", std::nullopt}, {"", std::nullopt},
                 {"+-1", std::nullopt}, {"99999999999999999999", std::nullopt}};
    for (const auto& c : cases) {
        LibraryIndexDatabase(file).run("UPDATE meta SET value = ? WHERE key = ?",
                                       {std::string(c.stored), std::string("zozuduAnnotations.version.") + library});
        EXPECT_EQ(index.zozuduAnnotationsVersion(library), c.version) << c.stored;
    }
}

TEST_F(ZozuduAnnotationCacheTest, CleanupDropsOnlyOlderKeyForms) {
    index.applyZozuduAnnotations(true, "old", {}, {cached("A", "f1", "x")}, 1);
    index.applyZozuduAnnotations(true, library, {}, {cached("A", "f1", "x")}, 1);
    index.cleanupZozuduAnnotations();
    EXPECT_TRUE(index.zozuduAnnotationsOfLibrary("old").empty());
    EXPECT_EQ(index.zozuduAnnotationsVersion("old"), std::nullopt);
    EXPECT_EQ(index.zozuduAnnotationsOfLibrary(library).size(), 1u);
    EXPECT_EQ(index.zozuduAnnotationsVersion(library), 1);
}

TEST_F(ZozuduAnnotationCacheTest, ReadsSearchInAnyCaseAndLeaveOutPapersIndexedHere) {
    Row noColour = cached("N", "f3", "  spaced  ", std::nullopt, 2);
    index.applyZozuduAnnotations(true, library, {},
                                 {cached("E", "f1", "École normale"), cached("R", "f1", "Россия", "NOTE"),
                                  cached("J", "f2", "東京 大学"), noColour, cached("O", "own", "École")},
                                 1);
    index.replaceAnnotations("own", {});  // stamps the paper's own annotations as indexed

    struct Case {
        std::string query;
        std::vector<std::string> keys;
    } cases[] = {
        {"école", {"E"}}, {"ÉCOLE", {"E"}}, {"россия", {"R"}}, {"note", {"R"}}, {"(\"École\")", {"E"}},
        {"京大", {"J"}},  {"école normale", {"E"}}, {"école россия", {}}, {"\"'()", {}}, {"  ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys(index.searchZozuduAnnotations(c.query, library, std::nullopt, 10)), c.keys) << c.query;
    EXPECT_EQ(keys(index.searchZozuduAnnotations("école", library, std::set<std::string>{"f2"}, 10)),
              std::vector<std::string>{});
    EXPECT_EQ(keys(index.zozuduAnnotations(library, std::nullopt, 10)), (std::vector<std::string>{"E", "R", "J", "N"}));
    EXPECT_EQ(keys(index.zozuduAnnotations(library, std::set<std::string>{"f2"}, 10)), std::vector<std::string>{"J"});

    auto hits = index.zozuduAnnotations(library, std::set<std::string>{"f2", "f3"}, 10);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].snippet, "東京大学");
    EXPECT_EQ(hits[1].snippet, "spaced");
    EXPECT_EQ(hits[1].page, 2);
    EXPECT_TRUE(hits[1].isFromZozudu);
    EXPECT_EQ(index.zozuduAnnotationsOfLibrary(library).size(), 4u);
}

TEST_F(ZozuduAnnotationCacheTest, MissingColourDefaultsOnlyForCacheRows) {
    index.applyZozuduAnnotations(true, library, {}, {cached("A", "f1", "x")}, 1);
    LibraryIndexDatabase(file).run("UPDATE zozudu_annotations SET color = x'00'");
    EXPECT_EQ(index.zozuduAnnotationsOfLibrary(library).front().color, "#ffd400");
    EXPECT_EQ(index.zozuduAnnotations(library, std::nullopt, 10).front().color, std::nullopt);
}

TEST_F(ZozuduAnnotationCacheTest, AFailingWriteThrowsAndKeepsTheOldState) {
    index.applyZozuduAnnotations(true, library, {}, {cached("A", "f1", "x")}, 1);
    LibraryIndexDatabase(file).execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON zozudu_annotations WHEN NEW.annotationKey = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(index.applyZozuduAnnotations(true, library, {}, {cached("B", "f1", "y"), cached("bad", "f1", "z")}, 2),
                 LibraryIndexDatabase::Error);
    EXPECT_EQ(index.zozuduAnnotationsVersion(library), 1);
    EXPECT_EQ(index.zozuduAnnotationsOfLibrary(library).size(), 1u);
}

}  // namespace
}  // namespace quillar

#include "Quillar/zozudu/ZozuduLibraryKey.h"

namespace quillar {
namespace {

TEST(ZozuduLibraryKey, NamesTheAccountAndLibrary) {
    EXPECT_EQ(zozuduLibraryKey("acct", std::nullopt), "acct|personal");
    EXPECT_EQ(zozuduLibraryKey("", std::string("42")), "|group:42");
}

}  // namespace
}  // namespace quillar
