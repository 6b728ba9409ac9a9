#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/library/import/models/WatchFolderStore.h"
#include "Quillar/papers/PaperRenameService.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitingMainQueue.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

struct Scanned {
    bool done = false;
    std::vector<WatchFolderPendingPDF> fresh;
};

QCoro::Task<> runScan(WatchFolderStore& store, bool readData, Scanned& out) {
    out.fresh = co_await store.scan(readData);
    out.done = true;
}

std::vector<std::string> names(const std::vector<WatchFolderPendingPDF>& pdfs) {
    std::vector<std::string> out;
    for (const auto& pdf : pdfs) out.push_back(pdf.filename);
    return out;
}

void setModificationTime(const fs::path& file, long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

struct WatchWorld {
    test::IsolatedAppFolders folders;
    test::InstalledWaitingMainQueue queue;
    fs::path folder = folders.root() / "Inbox PDFs";
    std::atomic<int> hashes{0}, wholeReads{0};
    WatchFolderStore store{functions()};

    WatchWorld() {
        fs::create_directories(folder);
        store.setFolder(folder.string());
    }
    WatchFolderStore::Functions functions() {
        WatchFolderStore::Functions f;
        const auto live = WatchFolderScan::FileAccess::live();
        f.files.sha1Hex = [this, live](const fs::path& p) {
            ++hashes;
            return live.sha1Hex(p);
        };
        f.files.readWhole = [this, live](const fs::path& p) {
            ++wholeReads;
            return live.readWhole(p);
        };
        return f;
    }
    std::vector<WatchFolderPendingPDF> scan(bool readData = true) {
        Scanned scanned;
        auto task = runScan(store, readData, scanned);
        EXPECT_TRUE(queue->runUntil([&] { return scanned.done; }));
        return scanned.fresh;
    }
    std::int64_t scanSkips() const { return platform::Defaults::standard().integerForKey(renameScanSkipsKey); }
};

TEST(WatchFolderStore, FindsNewPDFsByHeaderInFileNameOrder) {
    WatchWorld w;
    const std::string realPDF = test::onePagePDF();
    test::writeBytes(w.folder / "a.PDF", realPDF);
    test::writeBytes(w.folder / "b.pdf", "%PDF- but really text");
    test::writeBytes(w.folder / "c.pdf", "%PD");
    test::writeBytes(w.folder / "d.txt", "%PDF-1.4");
    test::writeBytes(w.folder / ".e.pdf", "%PDF-1.4");
    fs::create_directory(w.folder / "f.pdf");

    const auto fresh = w.scan(true);
    EXPECT_EQ(names(fresh), (std::vector<std::string>{"a.PDF", "b.pdf"}));
    EXPECT_EQ(fresh[0].data, realPDF);
    EXPECT_EQ(fresh[0].fingerprint, std::to_string(realPDF.size()) + "|" + sha1HexString(realPDF));
    EXPECT_EQ(w.scanSkips(), 0) << "passed-over files are not counted";
    EXPECT_EQ(w.store.lastScanSummary(), L10nCatalog::formattedText("watch_folder.scan.found", {std::int64_t(2)}));

    const auto headerOnly = w.scan(false);
    EXPECT_EQ(names(headerOnly), (std::vector<std::string>{"a.PDF", "b.pdf"}));
    EXPECT_FALSE(headerOnly[0].data) << "without readData only the header is read";

    for (const auto* name : {"Paper 10.pdf", "Paper 9.pdf"})
        test::writeBytes(w.folder / name, "%PDF-" + std::string(name));
    EXPECT_EQ(names(w.scan(false)), (std::vector<std::string>{"a.PDF", "b.pdf", "Paper 9.pdf", "Paper 10.pdf"}));
}

TEST(WatchFolderStore, HandledFilesAreSkippedByTheStatCacheWithoutReadingThem) {
    WatchWorld w;
    test::writeBytes(w.folder / "one.pdf", "%PDF-one");
    test::writeBytes(w.folder / "two.pdf", "%PDF-two");
    for (const auto& pdf : w.scan(true)) w.store.recordProcessedContent(pdf.fingerprint);
    EXPECT_EQ(w.store.loadStatCache().size(), 2u);

    const int hashes = w.hashes, reads = w.wholeReads;
    EXPECT_TRUE(w.scan(true).empty());
    EXPECT_EQ(w.hashes, hashes) << "no file is hashed again";
    EXPECT_EQ(w.wholeReads, reads);
    EXPECT_EQ(w.scanSkips(), 2);
    EXPECT_EQ(w.store.lastScanSummary(), L10nCatalog::localizedText("watch_folder.scan.none"));

    // A touched file (same content) is hashed again, cached under its new key and skipped by its content.
    setModificationTime(w.folder / "one.pdf", 1700000000);
    EXPECT_TRUE(w.scan(true).empty());
    EXPECT_EQ(w.hashes, hashes + 1);
    EXPECT_EQ(w.store.loadStatCache().count("one.pdf|8|1700000000.0"), 1u);
    EXPECT_EQ(w.store.loadStatCache().size(), 3u) << "nothing is removed";
    EXPECT_EQ(w.scanSkips(), 4);
}

TEST(WatchFolderStore, ALegacyEntryMovesIntoTheContentList) {
    WatchWorld w;
    test::writeBytes(w.folder / "old.pdf", "%PDF-old");
    setModificationTime(w.folder / "old.pdf", 17);
    auto& defaults = platform::Defaults::standard();
    defaults.set(WatchFolderStore::legacyFingerprintsKey,
                 platform::PropertyValue(std::vector<std::string>{"old.pdf|8|17.0", "gone.pdf|1|2.0"}));

    EXPECT_TRUE(w.scan(true).empty());
    EXPECT_EQ(w.scanSkips(), 0) << "neither fresh nor skipped";
    EXPECT_EQ(defaults.stringArrayForKey(WatchFolderStore::processedContentKey),
              (std::vector<std::string>{"8|" + sha1HexString("%PDF-old")}));
    EXPECT_EQ(defaults.stringArrayForKey(WatchFolderStore::legacyFingerprintsKey),
              (std::vector<std::string>{"gone.pdf|1|2.0"}));
}

TEST(WatchFolderStore, AScanDuringAScanFindsNothingAndAMissingFolderIsReported) {
    WatchWorld w;
    test::writeBytes(w.folder / "x.pdf", "%PDF-x");
    Scanned first, second;
    auto one = runScan(w.store, true, first);
    auto two = runScan(w.store, true, second);
    EXPECT_TRUE(second.done);
    EXPECT_TRUE(second.fresh.empty());
    ASSERT_TRUE(w.queue->runUntil([&] { return first.done; }));
    EXPECT_EQ(names(first.fresh), std::vector<std::string>{"x.pdf"});
    EXPECT_FALSE(w.store.isScanning());

    fs::remove_all(w.folder);
    EXPECT_TRUE(w.scan(true).empty());
    EXPECT_TRUE(w.store.lastError()) << "a folder that no longer resolves";
}

TEST(WatchFolderStore, IsConfiguredOnlyWithANameAndBookmarkBytes) {
    WatchWorld w;
    test::SignalCounter names(&w.store, &WatchFolderStore::folderDisplayNameChanged);
    EXPECT_TRUE(w.store.isConfigured());
    EXPECT_EQ(w.store.folderDisplayName(), "Inbox PDFs");
    w.store.recordProcessedContent("1|abc");
    w.store.clear();
    EXPECT_FALSE(w.store.isConfigured());
    EXPECT_EQ(names.count(), 1);
    EXPECT_EQ(platform::Defaults::standard().stringArrayForKey(WatchFolderStore::processedContentKey),
              std::vector<std::string>{"1|abc"})
        << "handled PDFs are kept";

    platform::Defaults::standard().setString(WatchFolderStore::displayNameKey, "Named");
    WatchFolderStore named;
    EXPECT_EQ(named.folderDisplayName(), "Named");
    EXPECT_FALSE(named.isConfigured()) << "a name without bookmark bytes";
    EXPECT_THROW(named.setFolder((w.folders.root() / "missing").string()), NotesFolderError);
    EXPECT_FALSE(named.isConfigured());
}

TEST(WatchFolderStore, RenamesToAFreeNameAndNeverReplacesAFile) {
    WatchWorld w;
    for (const auto* name : {"x.pdf", "y.pdf", "y-2.pdf"}) test::writeBytes(w.folder / name, name);
    EXPECT_EQ(w.store.renameScannedFiles("x.pdf", "x.pdf"), "x.pdf");
    EXPECT_EQ(w.store.renameScannedFiles("x.pdf", "y.pdf"), "y-3.pdf");
    EXPECT_EQ(test::readBytes(w.folder / "y-3.pdf"), "x.pdf");

    for (const std::string& unsafe :
         {std::string("a/b.pdf"), std::string(".."), std::string(), std::string("z\0.pdf", 6)})
        EXPECT_EQ(w.store.renameScannedFiles("y-3.pdf", unsafe), std::nullopt);
    EXPECT_TRUE(fs::exists(w.folder / "y-3.pdf"));

    // A file made under the chosen name after the check survives; the next number is taken.
    test::writeBytes(w.folder / "p.pdf", "mine");
    bool madeLate = false;
    WatchFolderStore::Functions racing = w.functions();
    racing.exists = [&](const fs::path& path) {
        if (path.filename() == "q.pdf" && !madeLate) {
            madeLate = true;
            test::writeBytes(path, "made meanwhile");
            return false;
        }
        return fs::exists(path);
    };
    WatchFolderStore store(racing);
    EXPECT_EQ(store.renameScannedFiles("p.pdf", "q.pdf"), "q-2.pdf");
    EXPECT_EQ(test::readBytes(w.folder / "q.pdf"), "made meanwhile");
    EXPECT_EQ(test::readBytes(w.folder / "q-2.pdf"), "mine");

    EXPECT_EQ(store.renameScannedFiles("vanished.pdf", "r.pdf"), std::nullopt);
    EXPECT_EQ(platform::Defaults::standard().integerForKey(renameMoveFailuresKey), 1);
    EXPECT_TRUE(store.lastError());
}

TEST(WatchFolderScan, StatKeysWriteSecondsInTheirShortestExactForm) {
    EXPECT_EQ(WatchFolderScan::statKey("paper.pdf", 512, 17.25), "paper.pdf|512|17.25");
    EXPECT_EQ(WatchFolderScan::statKey("paper.pdf", 512, 17.0), "paper.pdf|512|17.0");
    EXPECT_EQ(WatchFolderScan::statKey("paper.pdf", std::nullopt, std::nullopt), "paper.pdf|0|0.0");
    EXPECT_EQ(WatchFolderScan::shortestSeconds(1700000000.0), "1700000000.0");
    EXPECT_EQ(WatchFolderScan::shortestSeconds(1700000000.123456), "1700000000.123456");
    EXPECT_EQ(WatchFolderScan::contentFingerprint(512, "ab"), "512|ab");
}

}  // namespace
}  // namespace quillar
