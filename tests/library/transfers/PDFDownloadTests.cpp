// Downloads on the recording provider with a temp data root: what reaches the file store and the log, which
// attachment is taken, stored copies handed to the refresh, sample and synthetic papers, unsafe ids, failed writes
// and cancelling.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/CancellationError.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/samples/DemoLibrary.h"
#include "Quillar/library/import/samples/SamplePapers.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

using Open = LibraryOpenError;
const std::string hashA = "0123456789abcdef0123456789abcdef";

std::optional<Open::Code> openCode(const Outcome<LibraryModel::PDFDownloadResult>& outcome) {
    auto error = outcome.errorAs<Open>();
    return error ? std::optional(error->code()) : std::nullopt;
}

TEST(PDFDownload, FetchesStoresAndLogsADocument) {
    TransferWorld world;
    auto document = libraryDocument("D1", "ATT1", "");
    document.filehash = hashA;
    world.provider->storedFiles["ATT1"] = onePagePDF();
    world.provider->downloadFractions = {0.257, 0.5, 0.999};
    std::vector<double> fractions;
    QObject::connect(world.model->transferProgress(), &PDFTransferProgress::downloadFractionChanged,
                     [&] { fractions.push_back(world.model->transferProgress()->downloadFraction()); });

    auto outcome = world.download(document);
    ASSERT_TRUE(outcome.value) << (outcome.error ? "failed" : "");
    EXPECT_EQ(outcome.value->fileID, "ATT1");
    EXPECT_EQ(outcome.value->filehash, hashA);
    EXPECT_EQ(outcome.value->url, PDFFileStore::pdfURL("ATT1"));
    EXPECT_EQ(readBytes(outcome.value->url), onePagePDF());
    const auto meta = PDFFileStore::storedMeta("ATT1");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->apiFilehash, hashA);
    EXPECT_EQ(meta->source, "zfs");
    EXPECT_EQ(meta->documentId, "D1");
    EXPECT_EQ(meta->linkedSize, std::nullopt);

    EXPECT_EQ(TransferWorld::transferLines(),
              (std::vector<std::string>{"download · start file=ATT1", "download · saved file=ATT1"}));
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    EXPECT_FALSE(world.model->isDownloadingPDF());
    EXPECT_TRUE(world.model->pdfDownloadDetail().empty());
    EXPECT_EQ(fractions, (std::vector<double>{0.25, 0.5, 0.99, 0}));
    // The untitled document is shown (and labelled for the transfer) as "Untitled".
    EXPECT_EQ(world.provider->log->calls("downloadAttachmentFile").at(0).arguments,
              (std::vector<std::string>{"ATT1", "-", L10nCatalog::localizedText("library.untitled")}));
    EXPECT_TRUE(TransferWorld::workFiles().empty());
}

TEST(PDFDownload, AStoredCopyGoesToTheRefreshWithoutAStartLine) {
    TransferWorld world;
    const auto stored = world.storeCopy("ATT1", onePagePDF(), hashA);
    auto document = libraryDocument("D1", "ATT1");
    document.filehash = hashA;
    auto outcome = world.download(document);
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->url, stored);
    EXPECT_TRUE(world.provider->log->calls().empty());
    EXPECT_TRUE(TransferWorld::transferLines().empty());
    EXPECT_EQ(world.model->localCacheEpoch(), 0u);
}

TEST(PDFDownload, SyntheticAndUnsafeDocumentsHaveNoPDF) {
    TransferWorld world;
    world.storeCopy("ATT1", onePagePDF(), hashA);
    EXPECT_EQ(openCode(world.download(libraryDocument("synth-1", "ATT1"))), Open::Code::syntheticDocument);

    // An attachment key that could leave the store's folder writes and fetches nothing.
    world.provider->storedFiles["../x"] = onePagePDF();
    EXPECT_EQ(openCode(world.download(libraryDocument("D1", "../x"))), Open::Code::noPDF);
    world.provider->attachmentsAnswer["D2"] = {attachment("../../y")};
    EXPECT_EQ(openCode(world.download(libraryDocument("D2", std::nullopt))), Open::Code::noPDF);
    EXPECT_TRUE(world.provider->log->calls("downloadAttachmentFile").empty());
    EXPECT_FALSE(std::filesystem::exists(AccountDataRoot::activeRoot() / "x.pdf"));
    EXPECT_FALSE(std::filesystem::exists(AccountDataRoot::activeRoot() / "files" / "x.pdf"));
    EXPECT_TRUE(TransferWorld::transferLines().empty());

    world.model->setIsSyntheticFixture(true);
    EXPECT_EQ(openCode(world.download(libraryDocument("D1", "ATT1"))), Open::Code::syntheticDocument);
}

TEST(PDFDownload, WithoutAnAttachmentTheFirstListedOneIsTakenWithItsSize) {
    const std::string pdf = onePagePDF();
    struct Case {
        const char* what;
        std::vector<RemoteFile> list;
        std::optional<Open::Code> error;
        bool sizeMismatch;
    } cases[] = {
        {"first of two", {attachment("A1", std::int64_t(pdf.size())), attachment("A2")}, std::nullopt, false},
        {"listed size differs", {attachment("A1", std::int64_t(pdf.size()) + 1)}, std::nullopt, true},
        {"no attachment", {}, Open::Code::noPDF, false},
    };
    for (const auto& c : cases) {
        TransferWorld world;
        world.provider->storedFiles = {{"A1", pdf}, {"A2", onePagePDF("other")}};
        world.provider->attachmentsAnswer["D1"] = c.list;
        auto outcome = world.download(libraryDocument("D1", std::nullopt));
        EXPECT_EQ(openCode(outcome), c.error) << c.what;
        if (c.sizeMismatch) {
            auto storeError = outcome.errorAs<PDFFileStore::StoreError>();
            ASSERT_TRUE(storeError) << c.what;
            EXPECT_EQ(storeError->code(), PDFFileStore::StoreError::Code::sizeMismatch);
            EXPECT_TRUE(TransferWorld::workFiles().empty()) << c.what;
        }
        if (!c.error && !c.sizeMismatch) {
            ASSERT_TRUE(outcome.value) << c.what;
            EXPECT_EQ(outcome.value->fileID, "A1");
            EXPECT_EQ(PDFAttachmentLists::shared().cachedList("D1", std::nullopt)->size(), 2u);
        }
    }
    // A failing list request is thrown as it is when the document has no attachment.
    TransferWorld world;
    world.provider->log->fail("attachments", std::make_exception_ptr(ZozuduAPIError::httpError(500, std::nullopt)));
    auto outcome = world.download(libraryDocument("D1", std::nullopt));
    ASSERT_TRUE(outcome.errorAs<ZozuduAPIError>());
}

TEST(PDFDownload, AFetchThatIsNoPDFLeavesNoWorkFileAndNoCopy) {
    TransferWorld world;
    world.provider->storedFiles["ATT1"] = "<html>sign in</html>";
    auto outcome = world.download(libraryDocument("D1", "ATT1"));
    auto error = outcome.errorAs<PDFFileStore::StoreError>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), PDFFileStore::StoreError::Code::notPDF);
    EXPECT_TRUE(TransferWorld::workFiles().empty());
    EXPECT_FALSE(PDFFileStore::hasPDF("ATT1"));
    EXPECT_FALSE(PDFFileStore::storedMeta("ATT1"));
    EXPECT_FALSE(world.model->isDownloadingPDF());
    EXPECT_EQ(world.model->localCacheEpoch(), 0u);
    EXPECT_EQ(TransferWorld::transferLines(), std::vector<std::string>{"download · start file=ATT1"});
}

TEST(PDFDownload, TheFetcherWaitsLongerInBulkAndWorksInThePrivateFolder) {
    TransferWorld world;
    std::vector<double> waits;
    std::vector<std::filesystem::path> folders;
    ZozuduPDFFetch::installFetch([&](const ZozuduPDFFetch& fetcher, const RemoteDocument&, auto, std::stop_token) {
        waits.push_back(fetcher.maxTotalWait);
        folders.push_back(fetcher.workDirectory);
        EXPECT_FALSE(fetcher.webdav);  // no WebDAV account without one set up
        EXPECT_FALSE(fetcher.linked);  // no linked folder
        throw Open::fileNotInZozuduStorage();
        return ZozuduPDFFetch::Fetched{};
    });
    EXPECT_EQ(openCode(world.download(libraryDocument("D1", "ATT1"), true)), Open::Code::fileNotInZozuduStorage);
    EXPECT_EQ(openCode(world.download(libraryDocument("D1", "ATT1"), false)), Open::Code::fileNotInZozuduStorage);
    EXPECT_EQ(waits, (std::vector<double>{600, 60}));
    EXPECT_EQ(folders.at(0), platform::AppFolders::privateTemporary());
}

TEST(PDFDownload, AStoredChoiceSwitchesTheAttachment) {
    TransferWorld world;
    platform::Defaults defaults;
    auto store = std::make_shared<PDFAttachmentChoiceStore>(PDFAttachmentChoiceStore::Sources{
        &defaults, [] { return std::optional<std::string>("acct-a"); }, [&] { return world.clock->now(); },
        [] { return true; }});
    PDFAttachmentChoiceStore::setSharedForTesting(store);

    // A chosen attachment whose copy is stored is taken without asking the library.
    store->record(attachment("ATT2"), "D1", std::nullopt);
    world.storeCopy("ATT2", onePagePDF("chosen"), std::nullopt);
    auto outcome = world.download(libraryDocument("D1", "ATT1"));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->fileID, "ATT2");
    EXPECT_TRUE(world.provider->log->calls().empty());

    // A chosen attachment the fresh list no longer has is forgotten, and the document's own one is fetched.
    store->record(attachment("ATT9"), "D3", std::nullopt);
    world.provider->attachmentsAnswer["D3"] = {attachment("ATT3")};
    world.provider->storedFiles["ATT3"] = onePagePDF();
    outcome = world.download(libraryDocument("D3", "ATT3"));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->fileID, "ATT3");
    EXPECT_FALSE(store->choice(libraryDocument("D3", "ATT3")));
}

TEST(PDFDownload, SamplePapersComeFromTheDemoLibrary) {
    TransferWorld world;
    const auto& papers = DemoLibrary::papers();
    auto undrawn = std::find_if(papers.begin(), papers.end(), [](const auto& p) { return !p.document; });
    ASSERT_NE(undrawn, papers.end());
    EXPECT_EQ(openCode(world.download(DemoLibrary::remoteDocument(*undrawn))), Open::Code::noPDF);

    auto drawn = std::find_if(papers.begin(), papers.end(), [](const auto& p) { return p.document.has_value(); });
    ASSERT_NE(drawn, papers.end());
    auto demo = world.download(DemoLibrary::remoteDocument(*drawn));
    ASSERT_TRUE(demo.value);
    EXPECT_EQ(demo.value->fileID, drawn->document->fileID);
    EXPECT_EQ(demo.value->filehash, std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(demo.value->url));
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    world.model->setLocalCacheEpoch(0);

    auto welcome = world.download(libraryDocument("sample-other", std::nullopt));
    ASSERT_TRUE(welcome.value);
    EXPECT_EQ(welcome.value->fileID, SamplePapers::welcomeFileID);
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);
    welcome = world.download(libraryDocument("sample-other", std::nullopt));
    EXPECT_EQ(world.model->localCacheEpoch(), 1u);  // only the call that made the file counts
    EXPECT_TRUE(world.provider->log->calls().empty());
}

TEST(PDFDownload, CancellingTheTransferDuringTheFetchEndsItCleanly) {
    TransferWorld world;
    world.provider->storedFiles["ATT1"] = onePagePDF();
    world.provider->log->hold("downloadAttachmentFile");
    auto out = startDownloadAsTransfer(*world.model, world.provider, libraryDocument("D1", "ATT1"));
    ASSERT_TRUE(world.queue->runUntil([&] { return !world.provider->log->calls("downloadAttachmentFile").empty(); }));
    EXPECT_TRUE(world.model->isDownloadingPDF());
    world.model->cancelTransfers();
    ASSERT_TRUE(world.queue->runUntil([&] { return out->done; }));
    EXPECT_TRUE(out->errorAs<CancellationError>());
    EXPECT_FALSE(world.model->isDownloadingPDF());
    EXPECT_TRUE(world.model->pdfDownloadDetail().empty());
    EXPECT_FALSE(PDFFileStore::hasPDF("ATT1"));
}

}  // namespace
}  // namespace quillar::test
