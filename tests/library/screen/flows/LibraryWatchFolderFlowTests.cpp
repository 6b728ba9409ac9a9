// The watch-folder run from the library screen on a temporary folder: renaming without reading, queueing by
// fingerprint, uploads one at a time with their confirmations, the batch's one signal, and the files that must come
// back to a later scan.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "tests/library/screen/flows/LibraryFlowsTestSupport.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> processedContent() {
    const auto list = platform::Defaults::standard().stringArrayForKey(WatchFolderStore::processedContentKey);
    return list ? std::set<std::string>(list->begin(), list->end()) : std::set<std::string>{};
}

bool statCacheNames(const WatchFolderStore& store, const std::string& name) {
    for (const auto& [key, fingerprint] : store.loadStatCache())
        if (key.starts_with(name + "|")) return true;
    return false;
}

std::string fingerprintOf(const fs::path& file) {
    return WatchFolderScan::contentFingerprint(fs::file_size(file), sha1HexOfFile(file));
}

std::vector<std::string> queuedNames(const LibraryFlows& flows) {
    std::vector<std::string> names;
    for (const auto& pdf : flows.watchQueue()) names.push_back(pdf.filename);
    return names;
}

TEST(LibraryWatchFolderFlow, RenameOnlyReadsNoBytesSignalsAtOnceAndWorksSignedOut) {
    FlowWorld world;
    world.signOut();
    world.watchFolder(WatchFolderMode::renameOnly);
    writeBytes(world.watched / "scan0001.pdf", onePagePDF("A"));
    writeBytes(world.watched / "keep.pdf", onePagePDF("B"));
    world.renamer->names = {{"scan0001.pdf", "Author 2020 Title.pdf"}};

    world.screen->flows().scanWatchFolderIfReady();
    ASSERT_TRUE(world.runUntil([&] { return !world.telemetry.analytics->events("WatchFolder.scanned").empty(); }));
    EXPECT_EQ(world.wholeReads, 0);
    EXPECT_TRUE(world.uploads.empty());
    EXPECT_TRUE(world.flows->watchQueue().empty());
    EXPECT_TRUE(fs::exists(world.watched / "Author 2020 Title.pdf"));
    EXPECT_FALSE(fs::exists(world.watched / "scan0001.pdf"));
    EXPECT_FALSE(statCacheNames(world.watch, "scan0001.pdf"));  // the renamed file's old entries are gone
    EXPECT_TRUE(statCacheNames(world.watch, "keep.pdf"));
    EXPECT_EQ(processedContent(), std::set<std::string>{fingerprintOf(world.watched / "Author 2020 Title.pdf")});
    const auto signal = world.telemetry.analytics->events("WatchFolder.scanned").front();
    EXPECT_EQ(signal, (AnalyticsParameters{{"found", "1-5"}, {"added", "0"}, {"renamed", "1-5"}, {"failed", "0"},
                                           {"mode", "renameOnly"}}));
}

TEST(LibraryWatchFolderFlow, NoScanStartsWhileItCannotRun) {
    const struct {
        const char* what;
        WatchFolderMode mode;
        bool signedIn, fixture, configured;
    } cases[] = {
        {"import mode signed out", WatchFolderMode::importOnly, false, false, true},
        {"fixture library", WatchFolderMode::importOnly, true, true, true},
        {"fixture library, renaming", WatchFolderMode::renameOnly, true, true, true},
        {"no folder", WatchFolderMode::renameAndImport, true, false, false},
    };
    for (const auto& c : cases) {
        FlowWorld world;
        c.signedIn ? world.signIn() : world.signOut();
        Preferences::setWatchFolderMode(c.mode);
        if (c.configured) world.watch.setFolder(world.watched.string());
        writeBytes(world.watched / "new.pdf", onePagePDF());
        world.model().setIsSyntheticFixture(c.fixture);
        world.screen->flows().scanWatchFolderIfReady();
        world.queue->runPending();
        EXPECT_FALSE(world.watch.isScanning()) << c.what;
        EXPECT_EQ(world.hashes, 0) << c.what;
    }
}

TEST(LibraryWatchFolderFlow, ABatchOfThreeWithAFailedSecondUploadSignalsOnceWhenTheQueueEmpties) {
    FlowWorld world;
    world.signIn();
    world.watchFolder(WatchFolderMode::importOnly);
    for (const char* name : {"1.pdf", "2.pdf", "3.pdf"}) writeBytes(world.watched / name, onePagePDF(name));
    writeBytes(world.watched / "1 copy.pdf", onePagePDF("1.pdf"));  // the same content: queued once

    world.screen->flows().scanWatchFolderIfReady();
    ASSERT_TRUE(world.awaitUploads(1));
    EXPECT_EQ(world.wholeReads, 0);  // the scan keeps no bytes; the upload reads its file
    const auto queued = queuedNames(*world.flows);
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(queued.begin() + 1, queued.end()), (std::vector<std::string>{"2.pdf", "3.pdf"}));
    EXPECT_EQ(world.uploads[0].data, onePagePDF("1.pdf"));
    EXPECT_EQ(world.uploads[0].via, QuillarAnalytics::PDFAddVia::watchFolder);
    EXPECT_TRUE(world.flows->isProcessingWatchItem());

    world.succeed("I1");
    ASSERT_TRUE(world.screen->addConfirm());
    const auto first = *world.screen->addConfirm();
    EXPECT_EQ(first.watchFingerprint, world.flows->watchQueue().front().fingerprint);
    EXPECT_FALSE(world.screen->isUploadingPDF());
    EXPECT_TRUE(world.flows->isProcessingWatchItem());  // until the confirmation is answered
    EXPECT_FALSE(world.finish(world.flows->confirmAddedPDF(first, "T", {}, std::nullopt)));
    EXPECT_EQ(world.calls, std::vector<std::string>{"confirm:I1:T"});  // a watch item is not opened
    EXPECT_TRUE(processedContent().contains(*first.watchFingerprint));

    world.queue->advance(LibraryFlows::nextWatchItemDelay);
    ASSERT_TRUE(world.awaitUploads(2));
    EXPECT_EQ(world.uploads[1].fileName, "2.pdf");
    struct Refused : Error {
        using Error::Error;
    };
    world.fail(std::make_exception_ptr(Refused("refused")));
    EXPECT_EQ(world.failureMessage(), "refused");
    EXPECT_EQ(queuedNames(*world.flows), std::vector<std::string>{"3.pdf"});
    EXPECT_FALSE(world.flows->isProcessingWatchItem());
    EXPECT_EQ(world.uploads.size(), 2u);
    world.queue->advance(LibraryFlows::nextWatchItemDelay);  // the failure is counted and the queue goes on
    ASSERT_TRUE(world.awaitUploads(3));
    EXPECT_EQ(world.uploads[2].fileName, "3.pdf");
    world.succeed("I3");
    EXPECT_TRUE(world.telemetry.analytics->events("WatchFolder.scanned").empty());
    EXPECT_EQ(WatchFolderScanTally::shared().current(),
              (WatchFolderScanTally::Counts{3, 0, 1, 1, "importOnly"}));
    EXPECT_FALSE(world.finish(world.flows->discardAddedPDF(*world.screen->addConfirm())));  // discarding adds nothing
    EXPECT_TRUE(world.flows->watchQueue().empty());
    const auto scanned = world.telemetry.analytics->events("WatchFolder.scanned");
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0], (AnalyticsParameters{{"found", "1-5"}, {"added", "1-5"}, {"renamed", "0"},
                                               {"failed", "1-5"}, {"mode", "importOnly"}}));
    EXPECT_FALSE(WatchFolderScanTally::shared().isOpen());
    const auto failed = fingerprintOf(world.watched / "2.pdf");
    EXPECT_FALSE(processedContent().contains(failed));  // the next scan offers it again
}

TEST(LibraryWatchFolderFlow, ARenamedFileWhoseUploadFailedComesBackUnderItsNewName) {
    FlowWorld world;
    world.signIn();
    world.watchFolder(WatchFolderMode::renameAndImport);
    writeBytes(world.watched / "scan.pdf", onePagePDF());
    world.renamer->names = {{"scan.pdf", "Named.pdf"}};

    world.screen->flows().scanWatchFolderIfReady();
    ASSERT_TRUE(world.awaitUploads(1));
    EXPECT_EQ(world.uploads[0].fileName, "Named.pdf");
    EXPECT_TRUE(processedContent().empty());  // not handled before its confirmation
    world.fail(std::make_exception_ptr(CancellationError()));  // a cancel keeps it queued
    EXPECT_EQ(queuedNames(*world.flows), std::vector<std::string>{"Named.pdf"});
    struct Offline : Error {
        using Error::Error;
    };
    world.flows->processNextWatchItem();
    ASSERT_TRUE(world.awaitUploads(2));
    world.fail(std::make_exception_ptr(Offline("offline")));
    EXPECT_TRUE(world.flows->watchQueue().empty());

    world.screen->flows().scanWatchFolderIfReady();
    ASSERT_TRUE(world.awaitUploads(3));
    EXPECT_EQ(world.uploads[2].fileName, "Named.pdf");  // offered again, and not renamed twice
    EXPECT_TRUE(fs::exists(world.watched / "Named.pdf"));
    world.succeed("I1");
    EXPECT_FALSE(world.finish(world.flows->confirmAddedPDF(*world.screen->addConfirm(), "T", {}, 2020)));
    EXPECT_EQ(processedContent().size(), 1u);
}

TEST(LibraryWatchFolderFlow, AFileChangedOrGoneBeforeItsUploadIsDroppedUnrecorded) {
    for (const bool removed : {false, true}) {
        FlowWorld world;
        world.signIn();
        world.watchFolder(WatchFolderMode::importOnly);
        writeBytes(world.watched / "a.pdf", onePagePDF("a"));
        writeBytes(world.watched / "b.pdf", onePagePDF("b"));
        world.screen->flows().scanWatchFolderIfReady();
        ASSERT_TRUE(world.awaitUploads(1));
        world.succeed("I1");

        if (removed)
            fs::remove(world.watched / "b.pdf");
        else
            writeBytes(world.watched / "b.pdf", onePagePDF("changed"));
        EXPECT_FALSE(world.finish(world.flows->discardAddedPDF(*world.screen->addConfirm())));
        world.queue->advance(LibraryFlows::nextWatchItemDelay);
        ASSERT_TRUE(world.runUntil([&] { return world.flows->watchQueue().empty(); })) << removed;
        EXPECT_EQ(world.uploads.size(), 1u) << removed;
        EXPECT_FALSE(world.flows->isProcessingWatchItem());
        EXPECT_FALSE(world.screen->isUploadingPDF());
        EXPECT_EQ(processedContent().size(), 1u) << removed;  // only the discarded first
        EXPECT_EQ(world.telemetry.analytics->events("WatchFolder.scanned").size(), 1u);
    }
}

}  // namespace
}  // namespace quillar::test
