// Fetching a catalogue document for reading: the paper the reader opens, the page check, the opening noted in the
// reading state, the open action's published state, and which PDF counts as another one.
#include <gtest/gtest.h>

#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "tests/library/transfers/PDFTransferTestSupport.h"

namespace quillar::test {
namespace {

TEST(OpenCatalogDocument, AnswersThePaperAndNotesTheOpening) {
    TransferWorld world;
    auto document = libraryDocument("D1", "F1", "");
    document.groupID = "g9";
    document.filehash = "0123456789abcdef0123456789abcdef";
    world.provider->storedFiles["F1"] = onePagePDF();
    // A stored updatedAt later than now is not moved back.
    const auto later = world.clock->now() + std::chrono::hours(1);
    {
        auto states = *ReadingStateStore::loadAll();
        states["D1"].updatedAt = later;
        ReadingStateStore::saveAll(std::move(states));
    }
    world.model->setErrorMessage(std::string("old"));
    auto outcome = world.run(world.model->openCatalogDocument(document, world.provider, {}));
    ASSERT_TRUE(outcome.value);
    const OpenPaper expected{"F1",   L10nCatalog::localizedText("library.untitled"),
                             *PDFFileStore::pdfURL("F1"), std::string("D1"),
                             document.filehash, std::string("g9"), false, false};
    EXPECT_EQ(*outcome.value, expected);
    EXPECT_FALSE(world.model->openingDocumentID());
    EXPECT_FALSE(world.model->errorMessage());
    const auto state = ReadingStateStore::state("D1");
    EXPECT_EQ(state->lastOpenedAt, world.clock->now());
    EXPECT_EQ(state->updatedAt, later);
    EXPECT_EQ(state->pageCount, 0);
}

TEST(OpenCatalogDocument, AFileWithoutPagesIsRefusedAndLeavesTheReadingStateAlone) {
    for (const std::string& bytes : {zeroPagePDF(), std::string("%PDF-1.4 garbage")}) {
        TransferWorld world;
        world.provider->storedFiles["F1"] = bytes;
        std::optional<std::string> seenOpening;
        QObject::connect(world.model.get(), &LibraryModel::openingDocumentIDChanged, [&] {
            if (world.model->openingDocumentID()) seenOpening = world.model->openingDocumentID();
        });
        auto outcome = world.run(world.model->openCatalogDocument(libraryDocument("D1", "F1"), world.provider, {}));
        auto error = outcome.errorAs<LibraryOpenError>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), LibraryOpenError::Code::invalidLocalPDF);
        EXPECT_FALSE(ReadingStateStore::state("D1"));
        EXPECT_EQ(seenOpening, "D1");
        EXPECT_FALSE(world.model->openingDocumentID());
    }
}

TEST(OpenCatalogDocument, ADocumentWithoutIdOpensWithoutReadingState) {
    TransferWorld world;
    world.provider->storedFiles["F1"] = onePagePDF();
    auto outcome = world.run(world.model->startPDFFetch(libraryDocument("", "F1"), world.provider, {}));
    ASSERT_TRUE(outcome.value);
    EXPECT_TRUE(ReadingStateStore::loadAll()->empty());
}

TEST(OpenCatalogDocument, OtherPDFIsJudgedAgainstTheMainAttachment) {
    TransferWorld world;
    PDFAttachmentLists::shared().store("D1", std::nullopt, {attachment("A1"), attachment("A2")});
    struct Case {
        const char* what;
        std::string fileID;
        RemoteDocument document;
        bool other;
    } cases[] = {
        {"own attachment", "F1", libraryDocument("D1", "F1"), false},
        {"not its own", "F2", libraryDocument("D1", "F1"), true},
        {"first of the cached list", "A1", libraryDocument("D1", std::nullopt), false},
        {"second of the cached list", "A2", libraryDocument("D1", std::nullopt), true},
        {"no cached list", "A2", libraryDocument("D9", std::nullopt), false},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryModel::isOtherPDF(c.fileID, c.document), c.other) << c.what;
}

}  // namespace
}  // namespace quillar::test
