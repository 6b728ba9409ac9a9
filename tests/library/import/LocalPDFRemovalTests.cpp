// Whether a stored copy is out of date, and removing local PDFs with their reading progress.
#include <gtest/gtest.h>

#include "Quillar/reading/ReadingStateStore.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

const std::string hashA = "0123456789abcdef0123456789abcdef";

TEST(LocalPDFs, AStoredCopyIsOutdatedOnlyWhenTwoRealHashesDiffer) {
    TransferWorld world;
    struct Case {
        const char* what;
        std::optional<std::string> fileID, recorded, listed, linkMode;
        bool store, outdated;
    } cases[] = {
        {"differ", "F1", hashA, "ffffffffffffffffffffffffffffffff", "imported_file", true, true},
        {"same digits, other case", "F1", " 0123456789ABCDEF0123456789ABCDEF", hashA, "imported_file", true, false},
        {"recorded hash absent", "F1", std::nullopt, hashA, "imported_file", true, false},
        {"recorded hash not MD5", "F1", "abc", hashA, "imported_file", true, false},
        {"linked file", "F1", hashA, "ffffffffffffffffffffffffffffffff", "Linked_File", true, false},
        {"nothing stored", "F1", hashA, "ffffffffffffffffffffffffffffffff", "imported_file", false, false},
        {"no file id", std::nullopt, hashA, "ffffffffffffffffffffffffffffffff", "imported_file", false, false},
        {"unsafe file id", "../F1", hashA, "ffffffffffffffffffffffffffffffff", "imported_file", false, false},
    };
    for (const auto& c : cases) {
        PDFFileStore::remove("F1");
        if (c.store) world.storeCopy("F1", onePagePDF(), c.recorded);
        auto document = libraryDocument("D1", c.fileID);
        document.filehash = c.listed;
        document.fileLinkMode = c.linkMode;
        EXPECT_EQ(document.isLocalCopyOutdated(), c.outdated) << c.what;
    }
    // An undecodable meta record counts as current.
    world.storeCopy("F1", onePagePDF(), hashA);
    writeBytes(*PDFFileStore::metaURL("F1"), "{not json");
    auto document = libraryDocument("D1", "F1");
    document.filehash = "ffffffffffffffffffffffffffffffff";
    EXPECT_FALSE(document.isLocalCopyOutdated());
}

void setProgress(const std::string& id, bool starred) {
    auto states = *ReadingStateStore::loadAll();
    DocumentReadingState state;
    state.visitedPages = {0, 1, 2};
    state.lastPageIndex = 2;
    state.markedReadAt = Clock::shared().now();
    state.starred = starred;
    states[id] = state;
    ReadingStateStore::saveAll(std::move(states));
}

TEST(LocalPDFs, RemovingOneForgetsItsProgressButKeepsTheStar) {
    TransferWorld world;
    world.storeCopy("F1", onePagePDF(), hashA);
    setProgress("D1", true);
    EXPECT_TRUE(world.model->removeLocalPDF(libraryDocument("D1", "F1", "")));
    EXPECT_FALSE(PDFFileStore::hasPDF("F1"));
    EXPECT_FALSE(PDFFileStore::storedMeta("F1"));
    const auto state = ReadingStateStore::state("D1");
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->visitedPages.empty());
    EXPECT_FALSE(state->lastPageIndex);
    EXPECT_FALSE(state->markedReadAt);
    EXPECT_TRUE(state->starred);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_EQ(world.model->statusMessage(),
              L10nCatalog::formattedText("library.local_pdf.removed", {L10nCatalog::localizedText("library.untitled")}));

    // Nothing stored: false, and nothing changes.
    const auto status = world.model->statusMessage();
    EXPECT_FALSE(world.model->removeLocalPDF(libraryDocument("D2", "F2")));
    EXPECT_FALSE(world.model->removeLocalPDF(libraryDocument("D3", std::nullopt)));
    EXPECT_EQ(world.model->statusMessage(), status);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_FALSE(ReadingStateStore::state("D2"));
}

TEST(LocalPDFs, RemovingSeveralCountsOnlyPDFsThatAreGone) {
    TransferWorld world;
    world.storeCopy("F1", onePagePDF("1"), hashA);
    world.storeCopy("F3", onePagePDF("3"), hashA);
    // A stored PDF that cannot be deleted (here a folder with content in its place) is not counted, and keeps its
    // reading progress.
    const auto stuck = *PDFFileStore::pdfURL("F4");
    std::filesystem::create_directories(stuck / "inside");
    setProgress("D4", false);
    // An id that could leave the store's folder deletes nothing.
    const auto outside = AccountDataRoot::activeRoot() / "x.pdf";
    writeBytes(outside, "keep me");
    const auto outsideMeta = AccountDataRoot::activeRoot() / "x.json";
    writeBytes(outsideMeta, "keep me");

    const int removed = world.model->removeLocalPDFs({libraryDocument("D1", "F1"), libraryDocument("D2", "F2"),
                                                      libraryDocument("D3", "F3"), libraryDocument("D4", "F4"),
                                                      libraryDocument("D5", "../x")});
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_EQ(world.model->statusMessage(),
              L10nCatalog::formattedText("library.local_pdf.removed_count", {std::int64_t(2)}));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(outsideMeta));
    EXPECT_FALSE(ReadingStateStore::state("D4")->visitedPages.empty());

    const auto status = world.model->statusMessage();
    EXPECT_EQ(world.model->removeLocalPDFs({}), 0);
    EXPECT_EQ(world.model->removeLocalPDFs({libraryDocument("D2", "F2")}), 0);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_EQ(world.model->statusMessage(), status);
}

}  // namespace
}  // namespace quillar::test
