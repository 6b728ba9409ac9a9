// A library row's storage state and its reading progress text.
#include <gtest/gtest.h>

#include "Quillar/library/screen/LibraryStorageState.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

const std::string md5 = "0123456789abcdef0123456789abcdef";
using S = LibraryStorageState;

TEST(LibraryStorageState, FirstMatchingRuleDecidesTheRowState) {
    struct Case {
        const char* what;
        std::string id;
        std::optional<std::string> fileID, hash, linkMode, groupID;
        std::optional<bool> inZFS;
        bool stored, webDAVReady;
        S expected;
    } cases[] = {
        {"stored copy wins", "D", "F", "abc", std::nullopt, std::nullopt, false, true, false, S::offline},
        {"unsafe id is no copy", "D", "../F", md5, std::nullopt, std::nullopt, false, true, false, S::onWebDAV},
        {"no file", "D", std::nullopt, md5, std::nullopt, std::nullopt, true, false, false, S::noPDF},
        {"hash not MD5", "D", "F", "abc", "imported_file", std::nullopt, true, false, false, S::notInZozuduStorage},
        {"no hash", "D", "F", std::nullopt, std::nullopt, std::nullopt, true, false, true, S::notInZozuduStorage},
        {"linked, any case", "D", "F", std::nullopt, "Linked_File", std::nullopt, true, false, false, S::linked},
        {"sample, any hash", "sample-1", "F", "abc", std::nullopt, std::nullopt, false, false, false,
         S::needsDownload},
        {"group, not in ZFS", "D", "F", md5, std::nullopt, "G1", false, false, false, S::needsDownload},
        {"blank group is personal", "D", "F", md5, std::nullopt, "  ", false, false, false, S::onWebDAV},
        {"personal, ZFS unknown", "D", "F", " " + md5, std::nullopt, std::nullopt, std::nullopt, false, false,
         S::needsDownload},
        {"personal, in ZFS", "D", "F", md5, std::nullopt, std::nullopt, true, false, false, S::needsDownload},
        {"personal, not in ZFS", "D", "F", md5, std::nullopt, std::nullopt, false, false, false, S::onWebDAV},
        {"personal, WebDAV ready", "D", "F", md5, std::nullopt, std::nullopt, false, false, true, S::needsDownload},
    };
    for (const auto& c : cases) {
        RemoteDocument document;
        document.id = c.id;
        document.fileID = c.fileID;
        document.filehash = c.hash;
        document.fileLinkMode = c.linkMode;
        document.groupID = c.groupID;
        document.fileInZFS = c.inZFS;
        EXPECT_EQ(storageState(document, c.stored, c.webDAVReady), c.expected) << c.what;
    }
    EXPECT_EQ(static_cast<int>(S::noPDF), 5);
    EXPECT_EQ(badgeKey(S::notInZozuduStorage), "library.badge.not_in_zozudu_storage");
}

TEST(LibraryStorageState, StoredCopyIsLookedUpOnlyForSafeIds) {
    TransferWorld world;
    world.storeCopy("F1", onePagePDF(), md5);
    RemoteDocument document = libraryDocument("D1", "F1");
    document.filehash = md5;
    document.fileInZFS = false;
    EXPECT_EQ(storageState(document, false), S::offline);
    document.fileID = "../files/F1";
    EXPECT_EQ(storageState(document, false), S::onWebDAV);
}

TEST(LibraryStorageState, PercentTextFollowsTheLanguage) {
    EXPECT_EQ(percentText(42, "en"), "42%");
    EXPECT_EQ(percentText(42, "tr"), "%42");
    EXPECT_EQ(percentText(100, "en"), "100%");
}

}  // namespace
}  // namespace quillar::test
