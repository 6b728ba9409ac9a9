// Adding PDFs from the library screen: the importer's pick, the header test, the upload's outcomes, and the files
// other applications hand over, held while the screen is busy and opened locally when signed out.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "tests/library/screen/flows/LibraryFlowsTestSupport.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;

TEST(LibraryAddingPDFs, OnlyTheFirstPickedFileIsUploadedAndItsConfirmationShows) {
    FlowWorld world;
    world.signIn();
    const auto folder = world.folders.root() / "picked";
    for (const char* name : {"one.pdf", "two.pdf", "three.pdf"}) writeBytes(folder / name, onePagePDF(name));

    world.screen->handleImportResult({folder / "one.pdf", folder / "two.pdf", folder / "three.pdf"});
    EXPECT_TRUE(world.screen->isUploadingPDF());  // busy before the transfer's body runs
    ASSERT_TRUE(world.awaitUploads(1));
    world.queue->runPending();
    ASSERT_EQ(world.uploads.size(), 1u);
    EXPECT_EQ(world.uploads[0].fileName, "one.pdf");
    EXPECT_EQ(world.uploads[0].data, onePagePDF("one.pdf"));
    EXPECT_EQ(world.uploads[0].via, QuillarAnalytics::PDFAddVia::addButton);

    world.succeed("I1");
    ASSERT_TRUE(world.screen->addConfirm());
    EXPECT_EQ(world.screen->addConfirm()->created.id, "I1");
    EXPECT_FALSE(world.screen->addConfirm()->watchFingerprint);
    EXPECT_FALSE(world.screen->isUploadingPDF());
    EXPECT_FALSE(world.model().pdfTransferFailure());
}

TEST(LibraryAddingPDFs, ContentThatIsNoPDFOrCannotBeReadIsRefusedWithoutAnUpload) {
    const auto invalid = L10nCatalog::localizedText("import.error.invalid_pdf");
    const struct {
        const char* what;
        std::optional<std::string> bytes;  // none: no file
        bool refusedAsNoPDF;
    } cases[] = {
        {"exactly four bytes of the header", "%PDF", true},
        {"other first bytes", "Hello, this is text", true},
        {"header in the wrong case", "%pdf-1.7 and more", true},
        {"missing file", std::nullopt, false},
    };
    for (const auto& c : cases) {
        FlowWorld world;
        world.signIn();
        const auto file = world.folders.root() / "picked.pdf";
        if (c.bytes) writeBytes(file, *c.bytes);
        world.screen->handleImportResult({file});
        ASSERT_TRUE(world.runUntil([&] { return !world.screen->isUploadingPDF(); })) << c.what;
        EXPECT_TRUE(world.uploads.empty()) << c.what;
        const auto message = world.failureMessage();
        ASSERT_TRUE(message) << c.what;
        if (c.refusedAsNoPDF)
            EXPECT_EQ(*message, invalid) << c.what;
        else
            EXPECT_NE(message->find("picked.pdf"), std::string::npos) << *message;
    }
}

TEST(LibraryAddingPDFs, UploadFailuresShowTheirTrimmedTextAndCancellationsNothing) {
    struct Failing : Error {
        using Error::Error;
    };
    const struct {
        const char* what;
        std::exception_ptr failure;
        std::optional<std::string> message;
    } cases[] = {
        {"error", std::make_exception_ptr(Failing("  The server refused the file.\n")), "The server refused the file."},
        {"blank error", std::make_exception_ptr(Failing(" \n ")), std::nullopt},
        {"cancelled", std::make_exception_ptr(CancellationError()), std::nullopt},
    };
    for (const auto& c : cases) {
        FlowWorld world;
        world.signIn();
        const auto file = world.folders.root() / "paper.pdf";
        writeBytes(file, onePagePDF());
        world.screen->handleImportResult({file});
        ASSERT_TRUE(world.awaitUploads(1));
        world.fail(c.failure);
        EXPECT_EQ(world.failureMessage(), c.message) << c.what;
        EXPECT_EQ(world.flows->transferFailureTitle(),
                  L10nCatalog::localizedText(c.message ? "library.upload.failed_title" : "library.download.failed_title"))
            << c.what;
        EXPECT_FALSE(world.screen->addConfirm()) << c.what;
        EXPECT_FALSE(world.screen->isUploadingPDF()) << c.what;
    }
}

TEST(LibraryAddingPDFs, SignedOutAddingAsksToSignInAndTheViaReturnsToTheButton) {
    FlowWorld world;
    world.screen->handleImportResult({"/nowhere/a.pdf"});
    EXPECT_EQ(world.screen->importError(), L10nCatalog::localizedText("library.add.need_sign_in"));
    EXPECT_FALSE(world.screen->isUploadingPDF());

    world.signIn();
    world.screen->setAddPDFVia(QuillarAnalytics::PDFAddVia::key);
    const auto file = world.folders.root() / "k.pdf";
    writeBytes(file, onePagePDF());
    world.screen->handleImportResult({file});
    EXPECT_EQ(world.screen->addPDFVia(), QuillarAnalytics::PDFAddVia::addButton);
    ASSERT_TRUE(world.awaitUploads(1));
    EXPECT_EQ(world.uploads[0].via, QuillarAnalytics::PDFAddVia::key);
}

QUrl fileURL(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

TEST(LibraryAddingPDFs, HandedOverPDFsWaitWhileTheScreenIsBusyAndGoOneAtATime) {
    FlowWorld world;
    const auto folder = world.folders.root() / "handed";
    for (const char* name : {"a.pdf", "b.pdf"}) writeBytes(folder / name, onePagePDF(name));
    world.incoming.append(fileURL(folder / "a.pdf"));
    world.incoming.append(fileURL(folder / "b.pdf"));
    world.queue->runPending();
    EXPECT_EQ(world.incoming.queue().size(), 2);  // sign-in state not resolved yet

    // An upload runs.
    world.screen->setIsUploadingPDF(true);
    world.signIn();
    world.screen->flows().processIncomingPDFs();
    EXPECT_EQ(world.incoming.queue().size(), 2);
    // A confirmation is open.
    world.screen->setAddConfirm(AddPDFConfirmPayload{createdItem("X"), {}, {}});
    world.screen->setIsUploadingPDF(false);
    EXPECT_EQ(world.incoming.queue().size(), 2);

    // Free again: one file is taken, uploaded as handed over, and the next waits for its confirmation.
    world.screen->setAddConfirm(std::nullopt);
    EXPECT_EQ(world.incoming.queue().size(), 1);
    ASSERT_TRUE(world.awaitUploads(1));
    EXPECT_EQ(world.uploads[0].fileName, "a.pdf");
    EXPECT_EQ(world.uploads[0].via, QuillarAnalytics::PDFAddVia::share);
    world.succeed("I1");
    EXPECT_EQ(world.incoming.queue().size(), 1);
    world.screen->setAddConfirm(std::nullopt);  // the sheet closed
    ASSERT_TRUE(world.awaitUploads(2));
    EXPECT_EQ(world.uploads[1].fileName, "b.pdf");
    EXPECT_TRUE(world.incoming.queue().isEmpty());
}

TEST(LibraryAddingPDFs, AHandedOverCopyInTheInboxGoesOnlyOnceItsItemExists) {
    struct Refused : Error {
        using Error::Error;
    };
    const auto notAdded = L10nCatalog::formattedText("library.add.handed_over_not_added", {std::string("a.pdf")});
    const struct {
        const char* what;
        std::exception_ptr failure;  // none: the item is made
        std::optional<std::string> message;
    } cases[] = {
        {"added", nullptr, std::nullopt},
        {"refused", std::make_exception_ptr(Refused("The server refused the file.")),
         "The server refused the file.\n" + notAdded},
        {"cancelled", std::make_exception_ptr(CancellationError()), notAdded},
    };
    for (const auto& c : cases) {
        FlowWorld world;
        world.signIn();
        const auto inboxed = IncomingPDFStore::documentsFolder() / "Inbox" / "a.pdf";
        writeBytes(inboxed, onePagePDF("a"));
        world.incoming.append(fileURL(inboxed));
        world.screen->flows().processIncomingPDFs();
        ASSERT_TRUE(world.awaitUploads(1)) << c.what;
        if (c.failure)
            world.fail(c.failure);
        else
            world.succeed("I1");
        EXPECT_EQ(fs::exists(inboxed), c.failure != nullptr) << c.what;
        EXPECT_EQ(world.failureMessage(), c.message) << c.what;
        EXPECT_FALSE(world.screen->isUploadingPDF()) << c.what;
    }

    // A file the user handed over from a folder of their own stays in any case.
    FlowWorld world;
    world.signIn();
    const auto own = world.folders.root() / "Documents" / "Inbox" / "mine.pdf";
    writeBytes(own, onePagePDF("mine"));
    world.incoming.append(fileURL(own));
    world.screen->flows().processIncomingPDFs();
    ASSERT_TRUE(world.awaitUploads(1));
    world.succeed("I2");
    EXPECT_TRUE(fs::exists(own));
}

TEST(LibraryAddingPDFs, HandedOverPDFsWhileSignedOutAllOpenLocallyAtOnceInOrder) {
    FlowWorld world;
    for (const char* name : {"c.pdf", "a.pdf", "b.pdf"}) world.incoming.append(fileURL(world.folders.root() / name));
    world.signOut();
    world.screen->flows().processIncomingPDFs();
    EXPECT_TRUE(world.incoming.queue().isEmpty());
    EXPECT_EQ(world.calls, std::vector<std::string>{"openLocally:c.pdf:a.pdf:b.pdf"});
    EXPECT_TRUE(world.uploads.empty());
}

}  // namespace
}  // namespace quillar::test
