#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Platform/files/FileError.h"
#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/index/LibraryIndexSources.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

// 2001-01-01T00:01:40Z
const TimePoint hundredSecondsAfterReference = TimePoint(std::chrono::seconds(978307200 + 100));

class PDFFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<ManualClock>(hundredSecondsAfterReference);
        Clock::setShared(clock);
    }
    void TearDown() override { Clock::setShared(nullptr); }

    fs::path temporaryPDF(const std::string& bytes, const std::string& name = "download.part") {
        const fs::path path = folders.root() / "incoming" / name;
        test::writeBytes(path, bytes);
        return path;
    }
    fs::path root() const { return AccountDataRoot::activeRoot(); }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock;
};

TEST_F(PDFFileStoreTest, MetaRecordsKeepTheirKeysAndReferenceDates) {
    PDFFileStore::Meta meta;
    meta.fileId = "ABCD1234";
    meta.size = 12;
    meta.contentSha1 = "00ff";
    meta.downloadedAt = hundredSecondsAfterReference;
    EXPECT_EQ(PDFFileStore::encodeMeta(meta), R"({"fileId":"ABCD1234","size":12,"contentSha1":"00ff","downloadedAt":100.0})");

    meta.documentId = "DOC";
    meta.source = "linked";
    meta.linkedMtime = 7;
    EXPECT_EQ(PDFFileStore::decodeMeta(PDFFileStore::encodeMeta(meta)), meta);

    const auto minimal = PDFFileStore::decodeMeta(R"({"downloadedAt":100,"contentSha1":"aa","fileId":"X","extra":1})");
    EXPECT_EQ(minimal.fileId, "X");
    EXPECT_FALSE(minimal.size || minimal.documentId || minimal.source);
    EXPECT_EQ(minimal.downloadedAt, hundredSecondsAfterReference);

    for (const char* broken : {R"({"fileId":"X","contentSha1":"aa"})", R"({"fileId":"X","contentSha1":"aa","downloadedAt":"2001-01-01T00:00:00Z"})",
                               R"({"fileId":1,"contentSha1":"aa","downloadedAt":1})"})
        EXPECT_THROW(PDFFileStore::decodeMeta(broken), RecordCodingError) << broken;
}

TEST_F(PDFFileStoreTest, WriteStoresThePDFAndARecordWithoutAbsentKeys) {
    const std::string bytes = test::onePagePDF();
    const fs::path source = temporaryPDF(bytes);
    const fs::path stored = PDFFileStore::write("ITEM1", source);

    EXPECT_EQ(stored, root() / "files" / "ITEM1.pdf");
    EXPECT_EQ(test::readBytes(stored), bytes);
    EXPECT_FALSE(fs::exists(source));
    const auto json = nlohmann::json::parse(test::readBytes(root() / "meta" / "ITEM1.json"));
    EXPECT_EQ(json.size(), 4u) << json.dump();
    EXPECT_TRUE(json["downloadedAt"].is_number());
    EXPECT_EQ(json["downloadedAt"].get<double>(), 100.0);
    EXPECT_EQ(json["size"], bytes.size());
    EXPECT_EQ(json["contentSha1"], sha1HexString(bytes));
    EXPECT_EQ(sha1HexOfFile(stored), sha1HexString(bytes));
    // The search index finds the content hash through the same record.
    EXPECT_EQ(LibraryIndexSources::live().contentSha1("ITEM1"), sha1HexString(bytes));
}

TEST_F(PDFFileStoreTest, WriteWithOriginAndIdsCopiesThem) {
    PDFFileStore::WriteOptions options;
    options.documentId = "DOC";
    options.apiFilehash = "md5";
    options.groupID = "42";
    options.origin = PDFFileStore::Origin{"webdav", 1700000000, std::nullopt, std::nullopt};
    PDFFileStore::write("F", temporaryPDF(test::onePagePDF()), options);
    const auto meta = PDFFileStore::storedMeta("F");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->documentId, "DOC");
    EXPECT_EQ(meta->apiFilehash, "md5");
    EXPECT_EQ(meta->groupID, "42");
    EXPECT_EQ(meta->source, "webdav");
    EXPECT_EQ(meta->fileMtime, 1700000000);
    EXPECT_FALSE(meta->linkedSize);
}

TEST_F(PDFFileStoreTest, RefusedFilesLeaveTheSourceAndTheStoreAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::int64_t> expected;
        PDFFileStore::StoreError::Code code;
    };
    const std::string pdf = test::onePagePDF();
    const std::vector<Case> cases = {
        {"four bytes", "%PDF", std::nullopt, PDFFileStore::StoreError::Code::notPDF},
        {"html", "<html><body>Sign in</body></html>", std::nullopt, PDFFileStore::StoreError::Code::notPDF},
        {"size differs", pdf, std::int64_t(pdf.size() + 1), PDFFileStore::StoreError::Code::sizeMismatch},
    };
    for (const auto& c : cases) {
        const fs::path source = temporaryPDF(c.bytes);
        PDFFileStore::WriteOptions options;
        options.expectedSize = c.expected;
        try {
            PDFFileStore::write("ID", source, options);
            ADD_FAILURE() << c.name;
        } catch (const PDFFileStore::StoreError& error) {
            EXPECT_EQ(error.code(), c.code) << c.name;
        }
        EXPECT_EQ(test::readBytes(source), c.bytes) << c.name;
        EXPECT_FALSE(fs::exists(root() / "files" / "ID.pdf")) << c.name;
    }
    try {
        PDFFileStore::WriteOptions options;
        options.expectedSize = 1000;
        PDFFileStore::write("ID", temporaryPDF("%PDF-" + std::string(994, ' ')), options);
        ADD_FAILURE();
    } catch (const PDFFileStore::StoreError& error) {
        EXPECT_EQ(error.expected(), 1000);
        EXPECT_EQ(error.actual(), 999);
        EXPECT_NE(std::string(error.what()).find("999"), std::string::npos) << error.what();
    }
    EXPECT_THROW(PDFFileStore::write("ID", folders.root() / "missing.pdf"), platform::FileError);

    PDFFileStore::WriteOptions anySize;
    anySize.expectedSize = 0;
    EXPECT_NO_THROW(PDFFileStore::write("ID", temporaryPDF("%PDF-1.7"), anySize));
}

TEST_F(PDFFileStoreTest, WritingAgainReplacesPDFAndRecord) {
    PDFFileStore::write("SAME", temporaryPDF(test::onePagePDF("first")));
    clock->set(hundredSecondsAfterReference + std::chrono::seconds(60));
    const std::string second = test::onePagePDF("second");
    PDFFileStore::write("SAME", temporaryPDF(second));
    EXPECT_EQ(test::readBytes(root() / "files" / "SAME.pdf"), second);
    const auto meta = PDFFileStore::storedMeta("SAME");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->contentSha1, sha1HexString(second));
    EXPECT_EQ(meta->downloadedAt, hundredSecondsAfterReference + std::chrono::seconds(60));
}

TEST_F(PDFFileStoreTest, AFailedReplaceKeepsWhatWasStored) {
    // Something the new file cannot be renamed over: what is there must survive, and so must the download.
    const fs::path occupied = PDFFileStore::filesFolder() / "BUSY.pdf";
    fs::create_directories(occupied);
    test::writeBytes(occupied / "keep", "old");
    const fs::path source = temporaryPDF(test::onePagePDF());
    try {
        PDFFileStore::write("BUSY", source);
        ADD_FAILURE();
    } catch (const PDFFileStore::StoreError& error) {
        EXPECT_EQ(error.code(), PDFFileStore::StoreError::Code::writeFailed);
    }
    EXPECT_EQ(test::readBytes(occupied / "keep"), "old");
    EXPECT_TRUE(fs::exists(source));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(PDFFileStore::filesFolder())) ++entries;
    EXPECT_EQ(entries, 1u) << "no staged copy is left behind";
    EXPECT_FALSE(fs::exists(root() / "meta" / "BUSY.json"));
}

TEST_F(PDFFileStoreTest, UnsafeIdsTouchNothing) {
    const fs::path outside = root() / "x.pdf";
    test::writeBytes(outside, "keep");
    for (const std::string id : {"../x", "a/b", "", ".", ".."}) {
        EXPECT_FALSE(PDFFileStore::pdfURL(id)) << id;
        EXPECT_FALSE(PDFFileStore::hasPDF(id)) << id;
        const fs::path source = temporaryPDF(test::onePagePDF());
        try {
            PDFFileStore::write(id, source);
            ADD_FAILURE() << id;
        } catch (const PDFFileStore::StoreError& error) {
            EXPECT_EQ(error.code(), PDFFileStore::StoreError::Code::writeFailed) << id;
        }
        EXPECT_TRUE(fs::exists(source)) << id;
        PDFFileStore::remove(id);
    }
    EXPECT_EQ(test::readBytes(outside), "keep");
    // A record naming an unsafe id is not listed.
    test::writeBytes(root() / "meta" / "odd.json", R"({"fileId":"../x","contentSha1":"aa","downloadedAt":1})");
    EXPECT_TRUE(PDFFileStore::allMetas().empty());
}

TEST_F(PDFFileStoreTest, ListingsFollowNamesAndHashes) {
    const fs::path files = PDFFileStore::filesFolder();
    for (const char* name : {"A1B2.PDF", "lower.pdf", "notes.txt", ".hidden.pdf"}) test::writeBytes(files / name, "x");
    EXPECT_EQ(PDFFileStore::storedFileIds(), (std::set<std::string>{"A1B2", "lower"}));

    const fs::path meta = PDFFileStore::metaFolder();
    test::writeBytes(meta / "b.json", R"({"fileId":"second","contentSha1":"ABCDEF","downloadedAt":1})");
    test::writeBytes(meta / "a.JSON", R"({"fileId":"first","contentSha1":"abcdef","downloadedAt":2})");
    test::writeBytes(meta / "c.json", R"({"fileId":"broken","contentSha1":"abcdef"})");
    test::writeBytes(meta / "d.json", "not json");
    const auto metas = PDFFileStore::allMetas();
    ASSERT_EQ(metas.size(), 2u);
    EXPECT_EQ(metas[0].fileId, "first");
    EXPECT_EQ(PDFFileStore::meta("AbCdEf"), "first");
    EXPECT_FALSE(PDFFileStore::meta("0000"));
}

TEST_F(PDFFileStoreTest, RemoveDeletesWhatExists) {
    test::writeBytes(PDFFileStore::metaFolder() / "ONLYMETA.json", "{}");
    PDFFileStore::remove("ONLYMETA");
    EXPECT_FALSE(fs::exists(root() / "meta" / "ONLYMETA.json"));
    PDFFileStore::write("BOTH", temporaryPDF(test::onePagePDF()));
    PDFFileStore::remove("BOTH");
    EXPECT_FALSE(PDFFileStore::hasPDF("BOTH"));
    EXPECT_FALSE(fs::exists(root() / "meta" / "BOTH.json"));
}

TEST_F(PDFFileStoreTest, HashesOfFilesLargerThanAChunk) {
    const std::string bytes(3 * (1 << 20) + 17, 'q');
    const fs::path path = folders.root() / "big.bin";
    test::writeBytes(path, bytes);
    EXPECT_EQ(sha1HexOfFile(path), sha1HexString(bytes));
    EXPECT_EQ(sha1HexString("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_THROW(sha1HexOfFile(folders.root() / "missing"), platform::FileError);
}

}  // namespace
}  // namespace quillar
