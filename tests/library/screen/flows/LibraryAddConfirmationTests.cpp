// The add confirmation's answers: a PDF added by hand opens once confirmed; one from the watch folder is recorded
// and the next is offered after the cover has gone; opening the duplicate of a watch item drops only that item.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/library/import/models/AddPDFConfirmSheetModel.h"
#include "tests/library/screen/flows/LibraryFlowsTestSupport.h"

namespace quillar::test {
namespace {

LibraryCatalogDuplicateFinder::Match duplicateOf(std::string id) {
    LibraryCatalogDuplicateFinder::Match match;
    match.matchCase = LibraryCatalogDuplicateFinder::Match::Case::titleNear;
    match.document = document(std::move(id));
    match.score = 0.9;
    return match;
}

TEST(LibraryAddConfirmation, TheScreensSheetStartsFromThePayloadAndClosingItClearsThePayload) {
    FlowWorld world;
    world.signIn();
    auto& s = *world.screen;
    EXPECT_FALSE(s.addConfirmSheet());
    auto created = createdItem("I1");
    created.title = "On Trees";
    created.authors = {"Ada Lovelace", "Alan Turing", "Grace Hopper"};
    s.setAddConfirm(AddPDFConfirmPayload{created, duplicateOf("D9"), std::nullopt});
    auto* sheet = s.addConfirmSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "On Trees");
    EXPECT_EQ(sheet->authorsText(), "Ada Lovelace\nAlan Turing\nGrace Hopper");
    EXPECT_EQ(sheet->yearText(), "");  // no year
    EXPECT_TRUE(sheet->showsOpenExisting());

    sheet->setYearText("1843");
    sheet->registerItem();
    ASSERT_TRUE(world.runUntil([&] { return !s.addConfirm(); }));
    EXPECT_EQ(world.calls, (std::vector<std::string>{"confirm:I1:On Trees", "presentReader:F-I1:add"}));
    EXPECT_FALSE(s.addConfirmSheet());
}

TEST(LibraryAddConfirmation, ConfirmingAPDFAddedByHandOpensItAndAFailureLeavesTheSheetOpen) {
    FlowWorld world;
    world.signIn();
    const AddPDFConfirmPayload payload{createdItem("I1"), {}, {}};
    world.screen->setAddConfirm(payload);

    struct Rejected : Error {
        using Error::Error;
    };
    world.confirmFailure = std::make_exception_ptr(Rejected("no"));
    EXPECT_TRUE(world.finish(world.flows->confirmAddedPDF(payload, "Title", {"A"}, 2001)));
    EXPECT_EQ(world.calls, std::vector<std::string>{"confirm:I1:Title"});
    EXPECT_TRUE(world.screen->addConfirm());

    world.confirmFailure = nullptr;
    EXPECT_FALSE(world.finish(world.flows->confirmAddedPDF(payload, "Title", {"A"}, 2001)));
    EXPECT_EQ(world.calls.back(), "presentReader:F-I1:add");
}

struct WatchConfirmation {
    FlowWorld world;
    AddPDFConfirmPayload first;

    // Two PDFs queued from the watch folder, the first uploaded and awaiting its confirmation.
    WatchConfirmation() {
        world.signIn();
        world.watchFolder(WatchFolderMode::importOnly);
        writeBytes(world.watched / "a.pdf", onePagePDF("a"));
        writeBytes(world.watched / "b.pdf", onePagePDF("b"));
        world.screen->flows().scanWatchFolderIfReady();
        EXPECT_TRUE(world.awaitUploads(1));
        world.succeed("I1", duplicateOf("D9"));
        first = *world.screen->addConfirm();
    }
    std::set<std::string> processed() const {
        const auto list = platform::Defaults::standard().stringArrayForKey(WatchFolderStore::processedContentKey);
        return list ? std::set<std::string>(list->begin(), list->end()) : std::set<std::string>{};
    }
};

TEST(LibraryAddConfirmation, AConfirmedWatchItemIsRecordedNotOpenedAndTheNextFollowsAfterTheCoverHasGone) {
    WatchConfirmation w;
    auto& world = w.world;
    writeBytes(world.folders.root() / "handed.pdf", onePagePDF("handed"));
    world.incoming.append(QUrl::fromLocalFile(QString::fromStdString((world.folders.root() / "handed.pdf").string())));
    EXPECT_FALSE(world.finish(world.flows->confirmAddedPDF(w.first, "T", {}, std::nullopt)));
    EXPECT_EQ(world.calls, std::vector<std::string>{"confirm:I1:T"});
    EXPECT_FALSE(world.screen->addConfirm());
    EXPECT_EQ(world.incoming.queue().size(), 1);  // the watch queue goes first
    EXPECT_EQ(w.processed(), std::set<std::string>{*w.first.watchFingerprint});
    EXPECT_EQ(WatchFolderScanTally::shared().current()->added, 1);

    world.queue->advance(LibraryFlows::nextWatchItemDelay - std::chrono::milliseconds(1));
    world.queue->runPending();
    EXPECT_EQ(world.uploads.size(), 1u);
    world.queue->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(world.awaitUploads(2));
    EXPECT_EQ(world.uploads[1].fileName, "b.pdf");
    EXPECT_EQ(world.incoming.queue().size(), 1);
}

TEST(LibraryAddConfirmation, OpeningTheDuplicateOfAWatchItemLeavesTheNextOneQueued) {
    WatchConfirmation w;
    auto& world = w.world;
    // The sheet discards the new item first, then opens the existing one: the watch step acts once.
    auto* sheet = world.screen->addConfirmSheet();
    ASSERT_TRUE(sheet);
    sheet->openExisting();
    ASSERT_TRUE(world.runUntil([&] { return world.calls.size() == 2; }));
    EXPECT_EQ(world.calls, (std::vector<std::string>{"discard:I1", "openDocument:D9:add"}));
    EXPECT_FALSE(world.screen->addConfirm());
    ASSERT_EQ(world.flows->watchQueue().size(), 1u);
    EXPECT_EQ(world.flows->watchQueue().front().filename, "b.pdf");
    EXPECT_EQ(w.processed(), std::set<std::string>{*w.first.watchFingerprint});
    EXPECT_EQ(WatchFolderScanTally::shared().current()->added, 0);

    world.queue->advance(LibraryFlows::nextWatchItemDelay);
    ASSERT_TRUE(world.awaitUploads(2));
    EXPECT_EQ(world.uploads[1].fileName, "b.pdf");
}

TEST(LibraryAddConfirmation, AnAnswerForAPayloadNoLongerShownChangesNothing) {
    WatchConfirmation w;
    auto& world = w.world;
    auto stale = w.first;
    stale.created.id = "I0";
    EXPECT_FALSE(world.finish(world.flows->confirmAddedPDF(stale, "T", {}, std::nullopt)));
    EXPECT_TRUE(world.screen->addConfirm());
    EXPECT_EQ(world.flows->watchQueue().size(), 2u);
    EXPECT_TRUE(w.processed().empty());
    EXPECT_EQ(WatchFolderScanTally::shared().current()->added, 0);
}

}  // namespace
}  // namespace quillar::test
