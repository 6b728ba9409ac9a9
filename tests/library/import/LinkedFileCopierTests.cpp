#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/import/linked/LinkedBaseFolderCopier.h"
#include "tests/library/import/LinkedFilesTestSupport.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Via = QuillarAnalytics::LinkedFileVia;
using Failure = LinkedBaseFolderCopier::LinkedFailure;

const std::string pdf = "%PDF-1.4\n% a linked paper\n";

struct CopierWorld {
    test::IsolatedAppFolders folders;
    test::TemporaryFolder tree;
    test::InstalledRecordingAnalytics analytics;
    test::FakeBookmarks bookmarks;
    std::shared_ptr<LinkedListerCache> cache = std::make_shared<LinkedListerCache>();
    LinkedFilesSettings settings;
    std::vector<LinkedPathResolver::Rule> learnt;
    std::vector<NotesFolderStore::BookmarkData> refreshed;
    std::vector<bool> destinationExistedAtLearn;
    fs::path base = tree / "base";
    fs::path destination = tree / "work" / "out.pdf";

    CopierWorld() {
        DiagnosticsLog::resetForTesting();
        fs::create_directories(base);
    }
    ~CopierWorld() { DiagnosticsLog::resetForTesting(); }

    void chooseBase() { settings.bookmark = test::FakeBookmarks::bytes(base.string()); }
    LinkedBaseFolderCopier copier() {
        return LinkedBaseFolderCopier(
            settings, bookmarks.operations(), cache,
            [this](const LinkedPathResolver::Rule& rule) {
                learnt.push_back(rule);
                destinationExistedAtLearn.push_back(fs::exists(destination));
            },
            [this](const NotesFolderStore::BookmarkData& bytes) { refreshed.push_back(bytes); });
    }
    // The open error `copy` throws; fails the test when it copies.
    LibraryOpenError copyFailure(const std::string& key, const std::optional<std::string>& path) {
        try {
            copier().copy(key, path, destination);
        } catch (const LibraryOpenError& error) {
            return error;
        }
        ADD_FAILURE() << "copied " << key;
        return LibraryOpenError::noPDF();
    }
    std::string lastLogLine() const {
        const auto lines = DiagnosticsLog::recentLines();
        return lines.empty() ? "" : lines.back();
    }
    std::pair<std::string, AnalyticsParameters> lastSignal() {
        return analytics->sent.empty() ? std::pair<std::string, AnalyticsParameters>{} : analytics->sent.back();
    }
};

TEST(LinkedFileCopier, FailuresBecomeOpenErrorsWithTheirLogLineAndSignal) {
    CopierWorld w;
    const LibraryOpenError noBase = w.copyFailure("KEY1", "/Users/me/x.pdf");
    EXPECT_EQ(noBase.code(), LibraryOpenError::Code::linkedFileNoBase);
    EXPECT_TRUE(w.lastLogLine().ends_with("[linked] not copied · no_base file=KEY1")) << w.lastLogLine();
    EXPECT_EQ(w.lastSignal(),
              (std::pair<std::string, AnalyticsParameters>{"LinkedFile.resolved", {{"outcome", "no_base"}}}));

    // A hand-located file whose bookmark no longer resolves, or whose file vanished, without a base folder.
    w.settings.located["GONE"] = {std::nullopt, test::FakeBookmarks::bytes("/nowhere/unresolvable.pdf")};
    w.bookmarks.unresolvable.insert("/nowhere/unresolvable.pdf");
    EXPECT_EQ(w.copyFailure("GONE", std::nullopt).code(), LibraryOpenError::Code::linkedFileNoPermission);
    w.settings.located["VANISHED"] = {std::nullopt, test::FakeBookmarks::bytes((w.tree / "vanished.pdf").string())};
    const auto vanished = w.copyFailure("VANISHED", "C:\\Papers\\vanished.pdf");
    EXPECT_EQ(vanished.code(), LibraryOpenError::Code::linkedFileNotFound);
    EXPECT_EQ(vanished.name(), "vanished.pdf");

    // A base folder that is not reachable (a disconnected volume).
    w.settings.bookmark = test::FakeBookmarks::bytes((w.tree / "unplugged").string());
    EXPECT_EQ(w.copyFailure("KEY2", "attachments:x.pdf").code(), LibraryOpenError::Code::linkedFileNoPermission);
    EXPECT_TRUE(w.lastLogLine().ends_with("not copied · no_permission file=KEY2"));

    // An unsafe stored path reads as not found, named.
    w.chooseBase();
    const auto unsafe = w.copyFailure("KEY3", "/Users/me/../x.pdf");
    EXPECT_EQ(unsafe.code(), LibraryOpenError::Code::linkedFileNotFound);
    EXPECT_EQ(unsafe.name(), "x.pdf");
    EXPECT_EQ(w.lastSignal().second.at("outcome"), "unsafe");
    EXPECT_EQ(w.bookmarks.started, w.bookmarks.stopped) << "every access started is stopped";
}

TEST(LinkedFileCopier, AnAbsentPathIsNotFoundWithoutANameAndEmptiesTheListerCache) {
    CopierWorld w;
    w.chooseBase();
    const auto lister = w.cache->lister(w.base);
    const auto failure = w.copyFailure("KEY", std::nullopt);
    EXPECT_EQ(failure.code(), LibraryOpenError::Code::linkedFileNotFound);
    EXPECT_EQ(failure.name(), std::nullopt);
    EXPECT_NE(w.cache->lister(w.base), lister);
}

TEST(LinkedFileCopier, CopiesFromTheHandLocatedFileBeforeTheBaseFolder) {
    CopierWorld w;
    w.chooseBase();
    test::writeBytes(w.base / "x.pdf", "%PDF-from the base folder");
    test::writeBytes(w.tree / "elsewhere" / "mine.pdf", pdf);
    w.settings.located["KEY"] = {std::nullopt,
                                 test::FakeBookmarks::bytes((w.tree / "elsewhere" / "mine.pdf").string())};

    const LinkedFileCopy copied = w.copier().copy("KEY", "attachments:x.pdf", w.destination);
    EXPECT_EQ(copied.via, Via::manual);
    EXPECT_EQ(copied.size, std::int64_t(pdf.size()));
    EXPECT_EQ(test::readBytes(w.destination), pdf);
    EXPECT_TRUE(w.lastLogLine().ends_with("[linked] copied · via=manual file=KEY"));
    EXPECT_EQ(w.lastSignal().second, (AnalyticsParameters{{"outcome", "ok"}, {"via", "manual"}}));
    EXPECT_EQ(w.bookmarks.started, w.bookmarks.stopped);
}

TEST(LinkedFileCopier, LearnsOnceBeforeTheCopyAndRefreshesAStaleBaseOncePerCall) {
    CopierWorld w;
    w.chooseBase();
    w.bookmarks.stale.insert(w.base.string());
    test::writeBytes(w.base / "Biology" / "x.pdf", pdf);
    test::writeBytes(w.base / "Biology" / "y.pdf", "<html>");

    const auto copied = w.copier().copy("KEY", "/Users/me/Zozudu/Papers/Biology/x.pdf", w.destination);
    EXPECT_EQ(copied.via, Via::suffix);
    ASSERT_EQ(w.learnt, (std::vector<LinkedPathResolver::Rule>{{"/Users/me/Zozudu/Papers/", ""}}));
    EXPECT_EQ(w.destinationExistedAtLearn, std::vector<bool>{false});
    EXPECT_EQ(w.refreshed, std::vector<NotesFolderStore::BookmarkData>{test::FakeBookmarks::bytes(w.base.string())});

    // The rule stays learnt even when the copy then fails.
    EXPECT_EQ(w.copyFailure("KEY2", "/Users/me/Zozudu/Papers/Biology/y.pdf").code(),
              LibraryOpenError::Code::linkedFileUnreadable);
    EXPECT_EQ(w.learnt.size(), 2u);
    EXPECT_EQ(w.refreshed.size(), 2u);
}

TEST(LinkedFileCopier, ASourceThatIsNotAPDFLeavesNothingBehind) {
    CopierWorld w;
    w.chooseBase();
    for (const std::string& content :
         {std::string("<html><body>saved page</body></html>"), std::string(), std::string("%PDF")}) {
        test::writeBytes(w.base / "paper.pdf", content);
        test::writeBytes(w.destination, "an older work file");
        const auto failure = w.copyFailure("KEY", "attachments:paper.pdf");
        EXPECT_EQ(failure.code(), LibraryOpenError::Code::linkedFileUnreadable);
        EXPECT_EQ(failure.name(), "paper.pdf");
        EXPECT_FALSE(fs::exists(w.destination)) << content;
    }
    // A cloud placeholder is found but cannot be brought down here.
    fs::remove(w.base / "paper.pdf");
    test::writeBytes(w.base / ".cloud.pdf.icloud", "placeholder");
    w.cache->removeAll();  // the base folder's listing was kept from the copies above
    EXPECT_EQ(w.copyFailure("KEY", "attachments:cloud.pdf").code(), LibraryOpenError::Code::linkedFileUnreadable);
    EXPECT_FALSE(fs::exists(w.destination));
}

TEST(LinkedFileCopier, AHandLocatedRelativePathThatLeavesTheBaseIsNotFollowed) {
    CopierWorld w;
    w.chooseBase();
    test::writeBytes(w.tree / "outside.pdf", pdf);
    fs::create_directory_symlink(w.tree.path(), w.base / "up");
    for (const std::string& relative : {std::string("../outside.pdf"), std::string("up/outside.pdf")}) {
        w.settings.located["KEY"] = {relative, std::nullopt};
        EXPECT_EQ(w.copyFailure("KEY", "attachments:missing.pdf").code(), LibraryOpenError::Code::linkedFileNotFound)
            << relative;
    }
    test::writeBytes(w.base / "sub" / "inside.pdf", pdf);
    w.settings.located["KEY"] = {"sub//inside.pdf", std::nullopt};
    EXPECT_EQ(w.copier().copy("KEY", std::nullopt, w.destination).via, Via::manual);
}

TEST(LinkedFileCopier, TheStampDescribesTheSourceAndFailsUnmapped) {
    CopierWorld w;
    w.chooseBase();
    test::writeBytes(w.base / "x.pdf", pdf);
    const timespec times[2] = {{17, 0}, {17, 250'500'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (w.base / "x.pdf").c_str(), times, 0), 0);

    const auto stamp = w.copier().sourceStamp("KEY", "attachments:x.pdf");
    EXPECT_EQ(stamp, (LinkedFileCopier::Stamp{std::int64_t(pdf.size()), 17251}));
    const auto copied = w.copier().copy("KEY", "attachments:x.pdf", w.destination);
    EXPECT_EQ(copied, (LinkedFileCopy{Via::relative, std::int64_t(pdf.size()), 17251}));

    const std::size_t lines = DiagnosticsLog::recentLines().size(), signals = w.analytics->sent.size();
    try {
        w.copier().sourceStamp("KEY", "attachments:missing.pdf");
        ADD_FAILURE() << "measured a missing file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), Failure::Kind::notFound);
    }
    EXPECT_EQ(DiagnosticsLog::recentLines().size(), lines) << "the stamp writes no log line";
    EXPECT_EQ(w.analytics->sent.size(), signals) << "and sends no signal";
}

}  // namespace
}  // namespace quillar
