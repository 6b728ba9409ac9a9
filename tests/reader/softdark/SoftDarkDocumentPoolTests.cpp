#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"
#include "Quillar/reader/softdark/pool/SoftDarkDocumentPool.h"
#include "tests/reader/softdark/SoftDarkCacheTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

class SoftDarkDocumentPoolTests : public test::SoftDarkCacheTest {
protected:
    void SetUp() override {
        test::SoftDarkCacheTest::SetUp();
        SoftDarkDocumentPool::resetForTesting();
        SoftDarkDocumentPool::setRefillQueueForTesting(refill);
    }
    void TearDown() override {
        SoftDarkDocumentPool::setRefillQueueForTesting(nullptr);
        SoftDarkDocumentPool::resetForTesting();
        test::SoftDarkCacheTest::TearDown();
    }

    // A file of `pages` text pages.
    fs::path paper(const std::string& name, int pages = 2, const std::string& text = "Text") {
        test::TestPDFWriter writer;
        const int font = writer.simpleFont("Helvetica");
        for (int i = 0; i < pages; ++i) {
            test::TestPDFWriter::Page page;
            page.content = "BT /F1 24 Tf 72 100 Td (" + text + ") Tj ET";
            page.resources = "/Font << /F1 " + test::TestPDFWriter::ref(font) + " >>";
            writer.addPage(page);
        }
        const fs::path path = folder / (name + ".pdf");
        writer.write(path);
        return path;
    }

    test::TemporaryFolder folder;
    std::shared_ptr<ManualSerialQueue> refill = std::make_shared<ManualSerialQueue>("refill", clock);
};

TEST_F(SoftDarkDocumentPoolTests, AnIdentityOfOnlySpaceDoesNothing) {
    const fs::path file = paper("a");
    for (const std::string identity : {"", "   ", " \n\t "}) {
        EXPECT_FALSE(openPooledSoftDarkDocuments(file, identity, 2));
        EXPECT_EQ(pooledSoftDarkDocumentCount(identity), 0);
        EXPECT_FALSE(pooledSoftDarkPageCount(identity));
        EXPECT_FALSE(takePooledSoftDarkDocument(identity));
        dropPooledSoftDarkDocuments(identity);
        prewarmPooledSoftDarkPage(identity, 0);
    }
    EXPECT_FALSE(openPooledSoftDarkDocuments(file, "a", 0));
    EXPECT_FALSE(openPooledSoftDarkDocuments(folder / "missing.pdf", "a", 2));
    EXPECT_EQ(pooledSoftDarkDocumentCount("a"), 0);
    EXPECT_EQ(background->pendingCount() + opening->pendingCount(), 0u);
}

TEST_F(SoftDarkDocumentPoolTests, FillsAppendMoveToTheNewestPlaceAndAFourthIdentityPushesOutTheOldest) {
    const fs::path a = paper("a", 2), b = paper("b", 3), c = paper("c", 4), d = paper("d", 5);
    const auto first = openPooledSoftDarkDocuments(a, "  A\n", 2);
    ASSERT_TRUE(first);
    // The cache identity carries the file's size and modification time; the tables the bare identity.
    const auto size = fs::file_size(a);
    EXPECT_EQ(first->cacheIdentity().rfind("A|" + std::to_string(size) + "|", 0), 0u);
    EXPECT_NE(first->cacheIdentity(), "A|" + std::to_string(size) + "|0");
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 2);
    EXPECT_EQ(pooledSoftDarkPageCount("A"), 2u);
    // Two fills of two leave four, the first opened first in line.
    openPooledSoftDarkDocuments(a, "A", 2);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 4);
    EXPECT_EQ(takePooledSoftDarkDocument(" A"), first);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 3);
    openPooledSoftDarkDocuments(b, "B", 2);
    openPooledSoftDarkDocuments(c, "C", 1);
    openPooledSoftDarkDocuments(a, "A", 1);  // A is the newest now: B is the oldest
    openPooledSoftDarkDocuments(d, "D", 1);
    EXPECT_EQ(pooledSoftDarkDocumentCount("B"), 0);
    EXPECT_FALSE(pooledSoftDarkPageCount("B"));
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 4);
    EXPECT_EQ(pooledSoftDarkDocumentCount("C"), 1);
    EXPECT_EQ(pooledSoftDarkPageCount("D"), 5u);

    // Taking C's last document takes C out of the order but keeps its page count; a fifth identity then pushes out A.
    ASSERT_TRUE(takePooledSoftDarkDocument("C"));
    EXPECT_EQ(pooledSoftDarkPageCount("C"), 4u);
    openPooledSoftDarkDocuments(b, "B", 1);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 4);
    openPooledSoftDarkDocuments(c, "E", 1);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 0);
    EXPECT_EQ(pooledSoftDarkPageCount("C"), 4u);

    dropPooledSoftDarkDocuments("D ");
    EXPECT_EQ(pooledSoftDarkDocumentCount("D"), 0);
    EXPECT_FALSE(pooledSoftDarkPageCount("D"));
}

TEST_F(SoftDarkDocumentPoolTests, PageCountsOfPapersTakenInFullAreCappedOldestFirst) {
    const fs::path file = paper("a", 1);
    for (std::size_t i = 0; i <= SoftDarkDocumentPool::maximumPageCounts; ++i) {
        const std::string identity = "paper " + std::to_string(i);
        ASSERT_TRUE(openPooledSoftDarkDocuments(file, identity, 1));
        ASSERT_TRUE(takePooledSoftDarkDocument(identity));
    }
    EXPECT_FALSE(pooledSoftDarkPageCount("paper 0"));
    EXPECT_EQ(pooledSoftDarkPageCount("paper 1"), 1u);
    EXPECT_EQ(pooledSoftDarkPageCount("paper 64"), 1u);
}

TEST_F(SoftDarkDocumentPoolTests, TheViewTakesAPooledDocumentOrOpensTheFileAndRefillsOne) {
    const fs::path file = paper("a", 3);
    auto delegate = std::make_shared<SoftDarkDocumentDelegate>();
    // Empty pool: opened directly (its identity as given), and the refill leaves one behind.
    auto made = makeSoftDarkDocument(file, delegate, "A", true);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->retainedDelegate(), delegate);
    EXPECT_EQ(made->pageCount(), 3u);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 0);
    EXPECT_EQ(refill->runPending(), 1);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 1);
    // The next view takes it; with the refill flag another is pooled, without it none.
    auto pooled = makeSoftDarkDocument(file, nullptr, "A", false);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 0);
    EXPECT_EQ(refill->pendingCount(), 0u);
    EXPECT_EQ(pooled->cacheIdentity(), made->cacheIdentity());
    EXPECT_EQ(pooled->page(1)->cacheToken(), made->page(1)->cacheToken());
    EXPECT_TRUE(isShowingSoftDarkDocument(made, pooled));
    EXPECT_TRUE(isShowingSoftDarkDocument(made, made));
    EXPECT_FALSE(isShowingSoftDarkDocument(nullptr, made));
    EXPECT_FALSE(isShowingSoftDarkDocument(made, textDocument()));
    auto anonymous = textDocument();
    anonymous->setCacheIdentity("");
    EXPECT_FALSE(isShowingSoftDarkDocument(anonymous, textDocument()));

    EXPECT_FALSE(makeSoftDarkDocument(folder / "missing.pdf", nullptr, "M", true));
    EXPECT_EQ(refill->pendingCount(), 0u);
}

TEST_F(SoftDarkDocumentPoolTests, AFileRewrittenUnderItsIdentityGetsNewTokens) {
    const fs::path file = paper("a", 1, "Old");
    ASSERT_TRUE(openPooledSoftDarkDocuments(file, "A", 1));
    auto old = takePooledSoftDarkDocument("A");
    openPooledSoftDarkDocuments(file, "A", 1);
    const std::string oldToken = old->page(0)->cacheToken();

    // The same byte count, another modification time.
    paper("a", 1, "New");
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    auto fresh = makeSoftDarkDocument(file, nullptr, "A", false);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->page(0)->cacheToken(), oldToken);
    EXPECT_FALSE(isShowingSoftDarkDocument(old, fresh));
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 0);  // the stale pooled document went too
    // Bytes in memory have no modification time.
    EXPECT_EQ(SoftDarkPDFDocument::cacheIdentityFor("A", 1234, 0), "A|1234|0");
}

TEST_F(SoftDarkDocumentPoolTests, WarmsThePageOfThePooledDocumentAtTwoAndAHalf) {
    const fs::path file = paper("a", 2);
    auto first = openPooledSoftDarkDocuments(file, "A", 1);
    prewarmPooledSoftDarkPage("A", 7);  // past the end
    prewarmPooledSoftDarkPage("A", 1);
    const auto entry = cache().entry(first->page(1)->cacheToken());
    ASSERT_TRUE(entry);
    EXPECT_DOUBLE_EQ(entry->scale, 2.5);
    EXPECT_EQ(pooledSoftDarkDocumentCount("A"), 1);
    SoftDarkPDF::setEnabled(false);
    prewarmPooledSoftDarkPage("A", 0);
    SoftDarkPDF::setEnabled(true);
    EXPECT_FALSE(cache().entry(first->page(0)->cacheToken()));
}

}  // namespace
}  // namespace quillar
