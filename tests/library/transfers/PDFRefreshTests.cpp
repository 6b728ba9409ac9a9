// Refreshing stored copies: the hash and linked-source rules, re-fetches from the recorded source, and a copy kept
// through failures but not through a cancel.
#include <gtest/gtest.h>

#include "Platform/net/NetworkError.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

const std::string hashA = "0123456789abcdef0123456789abcdef";
const std::string hashB = "ffffffffffffffffffffffffffffffff";

class FakeCopier final : public LinkedFileCopier {
public:
    std::optional<Stamp> stamp;  // none: the source cannot be found
    int stamps = 0;
    LinkedFileCopy copyResult{QuillarAnalytics::LinkedFileVia::relative, 1001, 7};
    std::string bytes = onePagePDF("linked again");

    LinkedFileCopy copy(const std::string&, const std::optional<std::string>&,
                        const std::filesystem::path& destination) override {
        writeBytes(destination, bytes);
        return copyResult;
    }
    Stamp sourceStamp(const std::string&, const std::optional<std::string>&) override {
        ++stamps;
        if (!stamp) throw LibraryOpenError::linkedFileNotFound(std::nullopt);
        return *stamp;
    }
};

RemoteDocument hashedDocument(std::optional<std::string> hash) {
    auto document = libraryDocument("D1", "F1");
    document.filehash = std::move(hash);
    return document;
}

TEST(PDFRefresh, TheHashDecidesWhetherAStoredCopyIsFetchedAgain) {
    struct Case {
        const char* what;
        std::optional<std::string> recorded, listed;
        bool withMeta, refetch;
    } cases[] = {
        {"same digits, other case", "0123456789ABCDEF0123456789ABCDEF", hashA, true, false},
        {"empty catalogue hash", hashA, "", true, false},
        {"catalogue hash not MD5", hashA, "not-a-hash", true, false},
        {"no meta record", hashA, hashB, false, false},
        {"changed", hashA, hashB, true, true},
    };
    for (const auto& c : cases) {
        TransferWorld world;
        const auto stored = world.storeCopy("F1", onePagePDF("old"), c.recorded);
        if (!c.withMeta) std::filesystem::remove(*PDFFileStore::metaURL("F1"));
        world.provider->storedFiles["F1"] = onePagePDF("new");
        auto outcome = world.run(world.model->refreshPDF(hashedDocument(c.listed), world.provider, "F1", {}));
        ASSERT_TRUE(outcome.value) << c.what;
        EXPECT_EQ(outcome.value->url, stored) << c.what;
        EXPECT_EQ(outcome.value->filehash, c.listed) << c.what;
        EXPECT_EQ(readBytes(stored), onePagePDF(c.refetch ? "new" : "old")) << c.what;
        EXPECT_EQ(world.model->localCacheEpoch(), c.refetch ? 1u : 0u) << c.what;
        const auto expectedLines = c.refetch ? std::vector<std::string>{"refresh · the source changed file=F1",
                                                                        "refresh · saved file=F1"}
                                             : std::vector<std::string>{};
        EXPECT_EQ(TransferWorld::transferLines(), expectedLines) << c.what;
        if (c.refetch) {
            EXPECT_EQ(PDFFileStore::storedMeta("F1")->apiFilehash, hashB);
        }
        EXPECT_FALSE(world.model->isDownloadingPDF());
    }
}

TEST(PDFRefresh, AFailedRefetchKeepsTheCopyButACancelDoesNot) {
    TransferWorld world;
    const auto stored = world.storeCopy("F1", onePagePDF("old"), hashA);
    const auto timedOut = std::make_exception_ptr(platform::NetworkError(platform::NetworkError::timedOut, "slow"));
    world.provider->log->fail("downloadAttachmentFile",
                              std::make_exception_ptr(ZozuduAPIError::networkError(timedOut)));
    auto outcome = world.run(world.model->refreshPDF(hashedDocument(hashB), world.provider, "F1", {}));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->url, stored);
    EXPECT_EQ(TransferWorld::transferLines().back(), "refresh · kept the copy here (network) file=F1");
    EXPECT_FALSE(world.model->isDownloadingPDF());

    world.provider->log->fail("downloadAttachmentFile", nullptr);
    world.provider->storedFiles["F1"] = onePagePDF("new");
    world.provider->log->hold("downloadAttachmentFile");
    std::stop_source stop;
    auto out = std::make_shared<Outcome<LibraryModel::PDFDownloadResult>>();
    captureOutcome(world.model->refreshPDF(hashedDocument(hashB), world.provider, "F1", stop.get_token()), out);
    ASSERT_TRUE(world.queue->runUntil([&] { return world.provider->log->calls("downloadAttachmentFile").size() == 2; }));
    EXPECT_TRUE(world.model->isDownloadingPDF());
    stop.request_stop();
    ASSERT_TRUE(world.queue->runUntil([&] { return out->done; }));
    EXPECT_TRUE(out->errorAs<CancellationError>());
    EXPECT_FALSE(world.model->isDownloadingPDF());
    EXPECT_EQ(readBytes(stored), onePagePDF("old"));
    EXPECT_EQ(PDFFileStore::storedMeta("F1")->apiFilehash, hashA);
}

TEST(PDFRefresh, TheRecordedSourceIsTriedFirstWhenTheFetcherHasIt) {
    struct Case {
        const char* what;
        std::string recordedSource;
        bool withAccount;
        std::vector<std::string> tried;
    } cases[] = {
        {"webdav with an account", "webdav", true, {"webdav"}},
        {"other letter case", "WebDAV", true, {"zfs"}},
        {"webdav without an account", "webdav", false, {"zfs"}},
    };
    for (const auto& c : cases) {
        TransferWorld world;
        std::vector<std::string> tried;
        if (c.withAccount)
            world.fileSync->setTransferAccountMaker([&](const std::string& user) {
                WebDAVAccount account;
                account.userID = user;
                account.settings.verified = true;
                account.download = [&](const std::string&, const std::string&, const std::optional<std::string>&,
                                       const std::filesystem::path& destination, double, std::stop_token) {
                    tried.push_back("webdav");
                    writeBytes(destination, onePagePDF("from webdav"));
                    return WebDAVDownloadResult{};
                };
                return std::optional(account);
            });
        world.provider->downloader = [&](const std::string&, const std::string&, auto, std::stop_token) {
            tried.push_back("zfs");
            const auto file = world.folders.root() / "zfs.pdf";
            writeBytes(file, onePagePDF("from zfs"));
            return file;
        };
        world.storeCopy("F1", onePagePDF("old"), hashA, {c.recordedSource});
        auto outcome = world.run(world.model->refreshPDF(hashedDocument(hashB), world.provider, "F1", {}));
        ASSERT_TRUE(outcome.value) << c.what;
        EXPECT_EQ(tried, c.tried) << c.what;
        EXPECT_EQ(PDFFileStore::storedMeta("F1")->source, c.tried.front()) << c.what;
    }
}

TEST(PDFRefresh, ALinkedCopyIsFetchedAgainOnlyWhenItsSourceChanged) {
    using Stamp = LinkedFileCopier::Stamp;
    struct Case {
        const char* what;
        std::optional<Stamp> stamp;
        bool changed;
    } cases[] = {
        {"same size and time", Stamp{1000, 5}, false},
        {"same size, no time", Stamp{1000, std::nullopt}, true},
        {"other size", Stamp{1001, 5}, true},
        {"neither", Stamp{std::nullopt, std::nullopt}, false},
        {"time only, size recorded", Stamp{std::nullopt, 5}, true},
        {"source missing", std::nullopt, false},
    };
    for (const auto& c : cases) {
        TransferWorld world;
        auto copier = std::make_shared<FakeCopier>();
        copier->stamp = c.stamp;
        world.model->setLinkedCopierMaker([copier] { return copier; });
        world.storeCopy("F1", onePagePDF("old"), std::nullopt, {"linked", std::nullopt, 1000, 5});
        auto document = libraryDocument("D1", "F1");
        document.fileLinkMode = "LINKED_FILE";
        document.filePath = "papers/a.pdf";
        auto outcome = world.run(world.model->refreshPDF(document, world.provider, "F1", {}));
        ASSERT_TRUE(outcome.value) << c.what;
        const auto meta = PDFFileStore::storedMeta("F1");
        EXPECT_EQ(meta->linkedSize, c.changed ? 1001 : 1000) << c.what;
        EXPECT_EQ(meta->linkedMtime, c.changed ? 7 : 5) << c.what;
        EXPECT_EQ(meta->source, "linked") << c.what;
    }

    // Nothing recorded: the source is never examined; no copier: the copy stays.
    TransferWorld world;
    auto copier = std::make_shared<FakeCopier>();
    copier->stamp = Stamp{1, 1};
    world.model->setLinkedCopierMaker([copier] { return copier; });
    world.storeCopy("F1", onePagePDF("old"), std::nullopt, {"linked"});
    auto document = libraryDocument("D1", "F1");
    document.fileLinkMode = "linked_file";
    EXPECT_TRUE(world.run(world.model->refreshPDF(document, world.provider, "F1", {})).value);
    EXPECT_EQ(copier->stamps, 0);
    world.model->setLinkedCopierMaker(nullptr);
    world.storeCopy("F2", onePagePDF("old"), std::nullopt, {"linked", std::nullopt, 1000, 5});
    document.fileID = "F2";
    EXPECT_TRUE(world.run(world.model->refreshPDF(document, world.provider, "F2", {})).value);
    EXPECT_TRUE(TransferWorld::transferLines().empty());
}

}  // namespace
}  // namespace quillar::test
