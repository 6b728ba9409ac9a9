#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/catalog/models/LibraryModel+SampleLibrary.h"
#include "Quillar/library/catalog/models/LibraryModel.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

struct SampleWorld {
    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    test::InstalledWaitingMainQueue queue;

    SampleWorld() {
        Clock::setShared(clock);
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
    }
    ~SampleWorld() {
        LibraryCatalogSnapshot::resetCachesForTesting();
        ReadingStateStore::resetForTesting();
        Clock::setShared(nullptr);
    }
    bool drawingDone(const LibraryModel& model) {
        return queue->runUntil([&] { return model.demoPapersDrawing && model.demoPapersDrawing->completion->isFinished(); });
    }
};

struct Prepared {
    bool done = false;
    std::optional<RemoteDocument> document;
};

QCoro::Task<> prepare(LibraryModel& model, Prepared& out) {
    out.document = co_await LibrarySampleLibrary::prepareSamplePaper(model);
    out.done = true;
}

fs::path mainSamplePDF() { return AccountDataRoot::activeRoot() / "files" / "sample-screenshot-paper.pdf"; }

RemoteDocument realDocument() {
    RemoteDocument d;
    d.id = "ABCD1234";
    d.title = "A real paper";
    return d;
}

TEST(SampleLibrary, FillsAnEmptyModelAndDrawsTheDemoPDFs) {
    SampleWorld world;
    LibraryModel model;
    model.setErrorMessage("old failure");
    model.setCollectionFilter(LibraryCollectionFilter(LibraryCollectionFilter::Kind::recentlyAdded));
    LibrarySampleLibrary::showSampleLibraryIfNeeded(model);

    ASSERT_EQ(model.documents().size(), 18u);
    EXPECT_EQ(model.documents()[0].id, "sample-quillar-welcome");
    EXPECT_EQ(model.documents()[1].id, "sample-demo-0");
    EXPECT_EQ(model.collections().size(), 4u);
    EXPECT_EQ(model.documentIDsByCollection().at("sample-col-4").size(), 3u);
    EXPECT_EQ(model.collectionFilter(), LibraryCollectionFilter(LibraryCollectionFilter::Kind::all));
    EXPECT_FALSE(model.errorMessage());
    EXPECT_EQ(model.statusMessage(), L10nCatalog::localizedText("library.sample.status"));

    ASSERT_TRUE(world.drawingDone(model));
    EXPECT_EQ(model.localCacheEpoch(), 1u);
    EXPECT_TRUE(fs::exists(mainSamplePDF()));

    // Showing it again replaces the sample by a fresh copy; the new drawing follows the first and has nothing to do.
    const auto first = model.demoPapersDrawing->completion;
    LibrarySampleLibrary::showSampleLibraryIfNeeded(model);
    EXPECT_NE(model.demoPapersDrawing->completion, first);
    EXPECT_EQ(model.documents().size(), 18u);
    ASSERT_TRUE(world.drawingDone(model));
    EXPECT_EQ(model.localCacheEpoch(), 1u);
}

TEST(SampleLibrary, LeavesARealCatalogueAFixtureOrAFailedWelcomeAlone) {
    SampleWorld world;
    {
        LibraryModel model;
        model.setDocuments({realDocument()});
        LibrarySampleLibrary::showSampleLibraryIfNeeded(model);
        EXPECT_EQ(model.documents().size(), 1u);
        EXPECT_FALSE(model.demoPapersDrawing);
    }
    {
        LibraryModel model;
        model.setIsSyntheticFixture(true);
        LibrarySampleLibrary::showSampleLibraryIfNeeded(model);
        EXPECT_TRUE(model.documents().empty());
    }
    {
        // The welcome paper cannot be stored: a file stands where the PDF folder should be.
        test::writeBytes(AccountDataRoot::activeRoot() / "files", "in the way");
        LibraryModel model;
        LibrarySampleLibrary::showSampleLibraryIfNeeded(model);
        EXPECT_TRUE(model.documents().empty());
        EXPECT_FALSE(model.demoPapersDrawing);
    }
}

TEST(SampleLibrary, PreparingTheSamplePaperWaitsForTheDrawingAndRedrawsADeletedPDF) {
    SampleWorld world;
    LibraryModel model;
    Prepared prepared;
    auto task = prepare(model, prepared);  // shows the sample library first
    EXPECT_FALSE(prepared.done) << "waits for the drawing in flight";
    ASSERT_TRUE(world.queue->runUntil([&] { return prepared.done; }));
    EXPECT_TRUE(model.demoPapersDrawing->completion->isFinished());
    ASSERT_TRUE(prepared.document);
    EXPECT_EQ(prepared.document->id, "sample-demo-0");
    EXPECT_TRUE(fs::exists(mainSamplePDF()));
    const auto epoch = model.localCacheEpoch();

    // A present PDF: nothing is drawn.
    Prepared again;
    auto present = prepare(model, again);
    ASSERT_TRUE(world.queue->runUntil([&] { return again.done; }));
    EXPECT_EQ(model.localCacheEpoch(), epoch);

    // A deleted PDF is drawn again.
    fs::remove(mainSamplePDF());
    Prepared redrawn;
    auto redraw = prepare(model, redrawn);
    ASSERT_TRUE(world.queue->runUntil([&] { return redrawn.done; }));
    EXPECT_TRUE(fs::exists(mainSamplePDF()));
    EXPECT_EQ(model.localCacheEpoch(), epoch + 1);
}

}  // namespace
}  // namespace quillar
