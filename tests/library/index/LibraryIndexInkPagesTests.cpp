#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/files/AppFolders.h"
#include "Quillar/library/index/LibraryIndex.h"
#include "Quillar/ocr/StrokeRecognizerBackend.h"
#include "tests/library/index/LibraryIndexTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Variant = LibraryIndex::InkVariant;

TEST(StrokeRecognizerMatchKey, FoldsCompatibilityCaseAndWhiteSpace) {
    EXPECT_EQ(StrokeRecognizerBackend::matchKey("Ｈｅｌｌｏ\u3000World\n\u00A0x"), "helloworldx");
    EXPECT_EQ(StrokeRecognizerBackend::matchKey(" \t "), "");
}

TEST(LibraryIndexInkSnippet, ChoosesTheMatchingLineAndCutsLongOnes) {
    std::string longLine(150, 'a');
    struct Case {
        std::string text, query, expected;
    } cases[] = {
        {longLine, "zzz", std::string(120, 'a') + "…"},
        {"a much longer first line\n  Second Line  ", "secondline", "Second Line"},
        {"\n\r\n  first  \u2028second", "nothing", "first"},
        {"one\u2029Two", "TWO", "Two"},
        {"   \n  ", "x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryIndex::inkHitSnippet(c.text, c.query), c.expected) << c.query;
}

class LibraryIndexInkPagesTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setShared(clock); }
    void TearDown() override { Clock::setShared(nullptr); }

    LibraryIndex::InkPageRow page(std::string fileId, Variant variant, std::int64_t key,
                                  std::optional<std::int64_t> pdfPage, std::string text,
                                  std::string indexable = "") {
        return {std::move(fileId), variant, key, pdfPage, std::nullopt, 5.5, "sig", std::move(text),
                std::move(indexable)};
    }
    std::vector<std::string> ids(const std::vector<LibraryIndex::InkHit>& hits) {
        std::vector<std::string> result;
        for (const auto& hit : hits) result.push_back(hit.id());
        return result;
    }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1'750'000'000)));
    fs::path file = folders.root() / "index" / "index.sqlite";
    LibraryIndex index{file};
};

TEST_F(LibraryIndexInkPagesTest, SearchIgnoresCaseAndSpaceAndOrdersByPage) {
    index.upsertInkPage(page("F1", Variant::reading, 0, 3, "hello\nworld"));
    index.upsertInkPage(page("F1", Variant::reading, 7, 1, "Hello there"));
    index.upsertInkPage(page("F1", Variant::pdf, 2, std::nullopt, "hello", "extra words"));
    index.upsertInkPage(page("F2", Variant::pdf, 1, 1, "say hello"));

    struct Case {
        std::string query;
        std::optional<std::string> fileId;
        std::optional<Variant> variant;
        std::vector<std::string> ids;
    } cases[] = {
        {"HELLO World", std::nullopt, std::nullopt, {"F1:reading:0"}},
        {"hello", std::nullopt, std::nullopt, {"F1:pdf:2", "F1:reading:7", "F1:reading:0", "F2:pdf:1"}},
        {"hello", std::string("F2"), std::nullopt, {"F2:pdf:1"}},
        {"hello", std::nullopt, Variant::reading, {"F1:reading:7", "F1:reading:0"}},
        {"extra", std::nullopt, std::nullopt, {"F1:pdf:2"}},
        {"helloextra", std::nullopt, std::nullopt, {}},  // never across the text and the indexable part
        {"  ", std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ids(index.searchInkPages(c.query, c.fileId, c.variant, 10)), c.ids) << c.query;
    EXPECT_EQ(index.searchInkPages("hello world", std::nullopt, std::nullopt, 10).front().snippet, "hello");
    EXPECT_EQ(index.searchInkPages("hello", std::nullopt, std::nullopt, 2).size(), 2u);
}

TEST_F(LibraryIndexInkPagesTest, StampsReplaceAndPruneKeepsOnlyListedFiles) {
    index.upsertInkPage(page("F1", Variant::pdf, 1, 4, "a"));
    auto replaced = page("F1", Variant::pdf, 1, std::nullopt, "b");
    replaced.blockId = "blk";
    replaced.signature = "sig2";
    index.upsertInkPage(replaced);
    index.upsertInkPage(page("F2", Variant::reading, 1, 1, "c"));
    auto stamps = index.inkPageStamps("F1");
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ((stamps[{Variant::pdf, 1}]), (LibraryIndex::InkPageStamp{5.5, "sig2", std::nullopt, "blk"}));

    index.pruneInkPages({"F2"});
    EXPECT_TRUE(index.inkPageStamps("F1").empty());
    EXPECT_EQ(index.inkPageStamps("F2").size(), 1u);
    index.pruneInkPages({});
    EXPECT_TRUE(index.inkPageStamps("F2").empty());
}

}  // namespace
}  // namespace quillar
