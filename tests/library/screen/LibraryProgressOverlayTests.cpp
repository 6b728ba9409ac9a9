// The library's progress card: which card shows, the upload card's heading, bar and percentage by phase and
// fraction, the bulk card's text, and cancel.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/library/screen/models/LibraryScreenModel.h"
#include "Quillar/library/transfers/models/PDFTransferProgress.h"
#include "Quillar/library/panels/OpenDocumentsSession.h"
#include "Quillar/library/screen/LibraryProgressOverlayChoice.h"
#include "Quillar/library/screen/models/LibraryProgressOverlayModel.h"
#include "Quillar/zozudu/models/ZozuduSession.h"
#include "tests/library/catalog/CatalogTestSupport.h"

namespace quillar::test {
namespace {

TEST(LibraryProgressOverlay, ChoiceAndIndeterminateRule) {
    using C = LibraryProgressOverlayChoice;
    EXPECT_EQ(C::card(true, true), LibraryProgressCard::upload);  // the upload card wins
    EXPECT_EQ(C::card(true, false), LibraryProgressCard::upload);
    EXPECT_EQ(C::card(false, true), LibraryProgressCard::bulk);
    EXPECT_EQ(C::card(false, false), LibraryProgressCard::none);

    const struct {
        PDFUploadPhase phase;
        double fraction;
        bool progressShown, indeterminate;
    } cases[] = {
        {PDFUploadPhase::uploading, 0.0, true, false},
        {PDFUploadPhase::uploading, 0.98, true, false},
        {PDFUploadPhase::uploading, 0.99, true, true},  // the last hundredth: the server still works on the file
        {PDFUploadPhase::uploading, 1.0, true, true},
        {PDFUploadPhase::processing, 0.4, false, true},  // no percentage while processing
        {PDFUploadPhase::idle, 0.0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(C::showsUploadProgress(c.phase), c.progressShown) << c.fraction;
        EXPECT_EQ(C::uploadBarIsIndeterminate(c.phase, c.fraction), c.indeterminate) << c.fraction;
    }
}

struct OverlayWorld : CatalogWorld {
    OpenDocumentsSession openDocuments;
    std::unique_ptr<LibraryScreenModel> screen;
    LibraryProgressOverlayModel overlay;

    OverlayWorld() {
        ZozuduSession::shared().resetForTesting();
        LibraryScreenModel::Dependencies dependencies;
        dependencies.openDocuments = &openDocuments;
        screen = std::make_unique<LibraryScreenModel>(dependencies);
        overlay.setScreen(screen.get());
    }
    ~OverlayWorld() {
        overlay.setScreen(nullptr);
        screen.reset();
    }
    LibraryModel& model() { return *screen->model(); }
};

TEST(LibraryProgressOverlay, CardsFollowTheScreenAndModel) {
    OverlayWorld world;
    EXPECT_EQ(world.overlay.cardName(), "");

    world.model().setIsBulkWorking(true);
    world.model().setBulkCompleted(3);
    world.model().setBulkTotal(12);
    EXPECT_EQ(world.overlay.cardName(), "bulk");
    EXPECT_EQ(world.overlay.bulkText().toStdString(),
              L10nCatalog::formattedText("library.org.bulk.progress", {std::int64_t{3}, std::int64_t{12}}));

    world.screen->setIsUploadingPDF(true);
    world.model().setUploadProgress(PDFUploadPhase::uploading, 0.42);
    EXPECT_EQ(world.overlay.cardName(), "upload");
    EXPECT_EQ(world.overlay.uploadHeading().toStdString(), L10nCatalog::localizedText("library.add.uploading"));
    EXPECT_TRUE(world.overlay.showsUploadProgress());
    EXPECT_FALSE(world.overlay.barIsIndeterminate());
    EXPECT_EQ(world.overlay.percentText(), "42%");
    world.model().setUploadProgress(PDFUploadPhase::uploading, 0.995);  // nearly all up, shown as 99 %
    EXPECT_TRUE(world.overlay.barIsIndeterminate());

    world.model().setUploadProgress(PDFUploadPhase::processing, 1.0);
    EXPECT_EQ(world.overlay.uploadHeading().toStdString(),
              L10nCatalog::localizedText("library.add.upload_processing"));
    EXPECT_FALSE(world.overlay.showsUploadProgress());

    world.overlay.cancelUpload();  // the card goes at once, the transfers are cancelled
    EXPECT_FALSE(world.screen->isUploadingPDF());
    EXPECT_EQ(world.model().pdfUploadPhase(), PDFUploadPhase::idle);
    EXPECT_EQ(world.overlay.cardName(), "bulk");
}

}  // namespace
}  // namespace quillar::test
