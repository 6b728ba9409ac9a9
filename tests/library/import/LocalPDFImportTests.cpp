#include <gtest/gtest.h>

#include "Platform/files/AppFolders.h"
#include "Platform/files/FileError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/library/import/local/LocalPDFDrop.h"
#include "Quillar/library/import/local/LocalPDFImportBatch.h"
#include "Quillar/library/import/local/LocalPDFImportError.h"
#include "Quillar/library/import/local/LocalPDFImporter.h"
#include "Quillar/library/import/local/LocalPDFOpening.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

class LocalPDFImportTest : public ::testing::Test {
protected:
    fs::path picked(const std::string& name, const std::string& bytes) {
        const fs::path path = folders.root() / "picked" / name;
        test::writeBytes(path, bytes);
        return path;
    }
    std::size_t storedPDFCount() const {
        std::size_t count = 0;
        std::error_code error;
        for (fs::directory_iterator it(AccountDataRoot::activeRoot() / "files", error), end; !error && it != end; ++it)
            count += it->path().extension() == ".pdf";
        return count;
    }

    test::IsolatedAppFolders folders;
};

TEST_F(LocalPDFImportTest, ImportsUnderALowerCaseUUIDWithARecord) {
    const std::string bytes = test::onePagePDF();
    const auto imported = LocalPDFImporter::importPDF(picked("Paper One.pdf", bytes));
    EXPECT_EQ(imported.fileId.size(), 36u);
    EXPECT_EQ(imported.fileId, [&] {
        std::string lower = imported.fileId;
        for (auto& c : lower) c = char(std::tolower((unsigned char)c));
        return lower;
    }());
    EXPECT_EQ(imported.displayName, "Paper One");
    EXPECT_EQ(imported.pageCount, 1u);
    EXPECT_EQ(imported.data, bytes);
    EXPECT_EQ(imported.pdfURL, AccountDataRoot::activeRoot() / "files" / (imported.fileId + ".pdf"));
    const auto meta = PDFFileStore::storedMeta(imported.fileId);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->contentSha1, sha1HexString(bytes));
    EXPECT_EQ(meta->size, std::int64_t(bytes.size()));
    EXPECT_FALSE(meta->documentId || meta->source || meta->apiFilehash);
}

TEST_F(LocalPDFImportTest, TheSameBytesOpenTheEarlierCopy) {
    const std::string bytes = test::onePagePDF();
    const auto first = LocalPDFImporter::importPDF(picked("a.pdf", bytes));
    const auto again = LocalPDFImporter::importPDF(picked("renamed.pdf", bytes));
    EXPECT_EQ(again.fileId, first.fileId);
    EXPECT_EQ(again.pdfURL, first.pdfURL);
    EXPECT_EQ(again.displayName, "renamed");
    EXPECT_EQ(storedPDFCount(), 1u);

    // A record whose PDF is gone does not count.
    fs::remove(first.pdfURL);
    const auto fresh = LocalPDFImporter::importPDF(picked("a.pdf", bytes));
    EXPECT_NE(fresh.fileId, first.fileId);
}

TEST_F(LocalPDFImportTest, RefusesWhatIsNotAPDFWithPages) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"no pages", test::zeroPagePDF()},
        {"header alone", "%PDF"},
        {"header and junk", "%PDF-1.4\nthis is not a document"},
        {"html", "<!doctype html><title>Sign in</title>"},
    };
    for (const auto& [name, bytes] : cases) {
        try {
            LocalPDFImporter::importPDF(picked("x.pdf", bytes));
            ADD_FAILURE() << name;
        } catch (const LocalPDFImportError& error) {
            EXPECT_EQ(error.code(), LocalPDFImportError::Code::invalidPDF) << name;
        }
    }
    EXPECT_EQ(storedPDFCount(), 0u);
    EXPECT_THROW(LocalPDFImporter::importPDF(folders.root() / "missing.pdf"), platform::FileError);
}

TEST_F(LocalPDFImportTest, AFailedRecordLeavesNoPDFBehind) {
    PDFFileStore::filesFolder();
    // A file where the record folder should be: records cannot be written.
    test::writeBytes(AccountDataRoot::activeRoot() / "meta", "in the way");
    try {
        LocalPDFImporter::importPDF(picked("a.pdf", test::onePagePDF()));
        ADD_FAILURE();
    } catch (const LocalPDFImportError& error) {
        EXPECT_EQ(error.code(), LocalPDFImportError::Code::copyFailed);
    }
    EXPECT_EQ(storedPDFCount(), 0u);
}

TEST_F(LocalPDFImportTest, AdoptsAByteIdenticalLegacyFileWithItsSidecars) {
    const fs::path legacy = LocalPDFImporter::legacyFilesFolder();
    const std::string bytes = test::onePagePDF("legacy");
    const std::string sameSizeOtherBytes = test::onePagePDF("LEGACY");
    ASSERT_EQ(bytes.size(), sameSizeOtherBytes.size());
    test::writeBytes(legacy / "aaa-other.pdf", sameSizeOtherBytes);
    test::writeBytes(legacy / "old-id.PDF", bytes);
    test::writeBytes(legacy / "old-id.lexomir-annotations", "notes");
    test::writeBytes(legacy / "old-id.lexomir-ink", "ink");
    // An ink sidecar already beside the stored copy is kept.
    test::writeBytes(PDFFileStore::filesFolder() / "old-id.lexomir-ink", "newer ink");

    const auto imported = LocalPDFImporter::importPDF(picked("Legacy.pdf", bytes));
    EXPECT_EQ(imported.fileId, "old-id");
    EXPECT_EQ(imported.pdfURL, AccountDataRoot::activeRoot() / "files" / "old-id.pdf");
    EXPECT_EQ(test::readBytes(imported.pdfURL), bytes);
    EXPECT_EQ(test::readBytes(PDFFileStore::filesFolder() / "old-id.lexomir-annotations"), "notes");
    EXPECT_EQ(test::readBytes(PDFFileStore::filesFolder() / "old-id.lexomir-ink"), "newer ink");
    EXPECT_TRUE(PDFFileStore::storedMeta("old-id"));
}

TEST_F(LocalPDFImportTest, ALegacyFileWithAnUnsafeNameIsNotAdopted) {
    const std::string bytes = test::onePagePDF();
    test::writeBytes(LocalPDFImporter::legacyFilesFolder() / "my paper.pdf", bytes);
    const auto imported = LocalPDFImporter::importPDF(picked("x.pdf", bytes));
    EXPECT_EQ(imported.fileId.size(), 36u);
}

TEST(DroppedFileName, CleansNames) {
    struct Case {
        std::optional<std::string> suggested;
        std::optional<std::string> fallback;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Report: Q1/Q2.PDF", std::nullopt, "Report- Q1-Q2.pdf"},
        {"..", std::nullopt, "PDF.pdf"},
        {"  \n", "fallback.pdf", "fallback.pdf"},
        {std::nullopt, std::nullopt, "PDF.pdf"},
        {"paper.pdf.pdf", std::nullopt, "paper.pdf.pdf"},
        {std::string(300, 'a'), std::nullopt, std::string(200, 'a') + ".pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(droppedFileName(c.suggested, c.fallback), c.expected) << c.expected;

    // 100 CJK characters are 300 bytes: the name is cut at a character boundary to fit a file name.
    std::string cjk;
    for (int i = 0; i < 100; ++i) cjk += "\xE6\x96\x87";  // 文
    const std::string name = droppedFileName(cjk, std::nullopt);
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name, cjk.substr(0, 83 * 3) + ".pdf");
}

TEST_F(LocalPDFImportTest, ADropCopiesItemsInOrderIntoThePrivateFolder) {
    test::InstalledWaitingMainQueue mainQueue;
    const std::string bytes = test::onePagePDF();
    const fs::path a = picked("a/Same.pdf", bytes);
    const fs::path b = picked("b/Same.pdf", bytes);
    std::vector<LocalPDFDrop::Item> items = {
        {a, "Same.pdf"},
        {std::nullopt, "https://example.org/remote.pdf"},
        {b, "Same.pdf"},
        {folders.root() / "gone.pdf", "Gone.pdf"},
    };
    std::optional<LocalPDFDrop> drop;
    LocalPDFDrop::collect(items, [&](LocalPDFDrop result) { drop = std::move(result); });
    ASSERT_TRUE(mainQueue->runUntil([&] { return drop.has_value(); }));

    const fs::path temporary = platform::AppFolders::privateTemporary() / "LocalPDFDrop";
    EXPECT_EQ(drop->folder.parent_path(), temporary);
    ASSERT_EQ(drop->files.size(), 2u);
    EXPECT_EQ(drop->files[0], drop->folder / "0" / "Same.pdf");
    EXPECT_EQ(drop->files[1], drop->folder / "2" / "Same.pdf");
    EXPECT_EQ(drop->failedNames, (std::vector<std::string>{"https---example.org-remote", "Gone"}));

    // The same PDF dropped twice gives one paper.
    std::optional<LocalPDFImportBatch> batch;
    LocalPDFImportBatch::importing(drop->files, [&](LocalPDFImportBatch result) { batch = std::move(result); });
    ASSERT_TRUE(mainQueue->runUntil([&] { return batch.has_value(); }));
    ASSERT_EQ(batch->items.size(), 1u);
    EXPECT_EQ(batch->items[0].title, "Same");
    EXPECT_EQ(batch->items[0].pageCount, 1u);
    EXPECT_TRUE(batch->failedNames.empty());

    LocalPDFDrop::discardFolder(drop->folder);
    EXPECT_FALSE(fs::exists(drop->folder));
    LocalPDFDrop::discardFolder(drop->folder);
}

TEST_F(LocalPDFImportTest, ABatchNamesTheFilesThatFailed) {
    const auto batch = LocalPDFImportBatch::importingNow(
        {picked("good.pdf", test::onePagePDF()), picked("page.html.pdf", "<html></html>"), folders.root() / "missing.pdf"});
    ASSERT_EQ(batch.items.size(), 1u);
    EXPECT_EQ(batch.items[0].title, "good");
    EXPECT_EQ(batch.failedNames, (std::vector<std::string>{"page.html", "missing"}));
}

TEST(LocalPDFOpening, OpensAtMostSevenAfterTheFirst) {
    std::vector<OpenPaper> papers;
    for (int i = 0; i < 10; ++i) papers.push_back(OpenPaper{"f" + std::to_string(i), "t", "/p"});
    const auto after = LocalPDFOpening::papersAfterFirst(papers);
    ASSERT_EQ(after.size(), 7u);
    EXPECT_EQ(after.front().fileId, "f1");
    EXPECT_EQ(after.back().fileId, "f7");
    EXPECT_TRUE(LocalPDFOpening::papersAfterFirst({papers[0]}).empty());
    EXPECT_TRUE(LocalPDFOpening::papersAfterFirst({}).empty());
}

}  // namespace
}  // namespace quillar
