#include <gtest/gtest.h>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/library/catalog/sync/LibraryOpenError.h"
#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/library/import/linked/LinkedFileCopier.h"
#include "Quillar/library/import/linked/LinkedFiles.h"
#include "tests/library/import/LinkedFilesTestSupport.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using Rule = LinkedPathResolver::Rule;

struct ManagerWorld {
    test::IsolatedAppFolders folders;
    test::InstalledRecordingAnalytics analytics;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    fs::path home = folders.root() / "home";
    fs::path base = home / "Papers";

    ManagerWorld() {
        MainQueue::setShared(queue);
        DiagnosticsLog::resetForTesting();
        fs::create_directories(base);
    }
    ~ManagerWorld() {
        AccountDataRoot::setActiveAccountID(std::nullopt);
        queue->runPending();
        DiagnosticsLog::resetForTesting();
        MainQueue::setShared(nullptr);
    }
    std::shared_ptr<LinkedFiles> manager(bool observe = false) {
        return LinkedFiles::make(LinkedFiles::liveBookmarks(), observe);
    }
};

RemoteDocument linkedDocument(const std::string& fileID, const std::string& path) {
    RemoteDocument d;
    d.id = "item-" + fileID;
    d.title = fileID;
    d.fileID = fileID;
    d.fileLinkMode = "linked_file";
    d.filePath = path;
    return d;
}

TEST(LinkedFilesManager, ChoosingTheSameFolderKeepsWhatWasLearntAndAnotherFolderDropsIt) {
    ManagerWorld w;
    AccountDataRoot::setActiveAccountID("acct");
    const auto linked = w.manager();
    int changes = 0;
    linked->addObserver([&] { ++changes; });

    linked->setBaseFolder(w.base.string());
    EXPECT_EQ(linked->settings().folderName, "Papers");
    EXPECT_EQ(w.analytics->sent.back(),
              (std::pair<std::string, AnalyticsParameters>{"LinkedFile.baseChosen", {{"provider", "local"}}}));
    EXPECT_TRUE(DiagnosticsLog::recentLines().back().ends_with("[linked] base chosen"));
    linked->addRule("acct", {"/a/", ""});
    linked->addRule("acct", {"/a/", ""});
    EXPECT_EQ(linked->settings().rules.size(), 1u) << "an equal rule is stored once";

    fs::create_directory_symlink(w.base, w.home / "link");
    linked->setBaseFolder((w.home / "link").string());  // the same folder by another path
    EXPECT_EQ(linked->settings().rules.size(), 1u);
    EXPECT_EQ(LinkedFilesSettings::load("acct"), linked->settings()) << "saved at once";

    fs::create_directories(w.home / "Other");
    linked->setBaseFolder((w.home / "Other").string());
    EXPECT_TRUE(linked->settings().rules.empty());

    linked->addRule("acct", {"/b/", ""});
    fs::remove(w.home / "Other");  // the old bookmark no longer resolves: any choice starts afresh
    linked->setBaseFolder(w.base.string());
    EXPECT_TRUE(linked->settings().rules.empty());
    EXPECT_GT(changes, 0);

    linked->setBaseFolder((w.home / "missing").string());
    EXPECT_TRUE(linked->chooseError());
    EXPECT_EQ(linked->settings().folderName, "Papers") << "a folder that cannot be bookmarked changes nothing";
    linked->handleBaseFolderPick(std::make_exception_ptr(std::runtime_error("picker failed")));
    EXPECT_EQ(linked->chooseError(), "picker failed");
    linked->forgetBaseFolder();
    EXPECT_EQ(linked->settings(), LinkedFilesSettings{});
    EXPECT_FALSE(linked->chooseError());
}

TEST(LinkedFilesManager, HandLocatedFilesAreKeptInsideByPathAndOutsideByBookmark) {
    ManagerWorld w;
    AccountDataRoot::setActiveAccountID("acct");
    const auto linked = w.manager();
    // Without a base folder every file lies outside it; one that cannot be bookmarked is refused, nothing stored.
    EXPECT_THROW(linked->recordLocatedByHand(linkedDocument("K0", "/x.pdf"), (w.home / "gone.pdf").string(), {}),
                 NotesFolderError);
    EXPECT_TRUE(linked->settings().located.empty());
    linked->setBaseFolder(w.base.string());

    test::writeBytes(w.base / "Library" / "Biology" / "x.pdf", "%PDF-");
    test::writeBytes(w.base / "Library" / "Biology" / "z.pdf", "%PDF-");
    const std::vector<RemoteDocument> documents = {
        linkedDocument("K1", "/Users/me/Zozudu/Papers/Biology/x.pdf"),
        linkedDocument("K2", "/Users/me/Zozudu/Papers/Chemistry/y.pdf"),
        linkedDocument("K3", "/Users/me/Zozudu/Papers/Biology/z.pdf"),
        linkedDocument("K4", "/Users/other/q.pdf"),
    };
    EXPECT_EQ(linked->recordLocatedByHand(documents[0], (w.base / "Library" / "Biology" / "x.pdf").string(), documents),
              2);
    EXPECT_EQ(linked->settings().located.at("K1"),
              (LinkedFilesSettings::Located{"Library/Biology/x.pdf", std::nullopt}));
    EXPECT_EQ(linked->settings().rules, (std::vector<Rule>{{"/Users/me/Zozudu/Papers/", "Library/"}}));
    EXPECT_TRUE(DiagnosticsLog::recentLines().back().ends_with("located by hand · learnt a rule file=K1"));
    EXPECT_EQ(linked->recordLocatedByHand(documents[2], (w.base / "Library" / "Biology" / "z.pdf").string(), documents),
              2);
    EXPECT_EQ(linked->settings().rules.size(), 1u) << "the same rule is stored once";

    test::writeBytes(w.home / "Downloads" / "q.pdf", "%PDF-");
    EXPECT_EQ(linked->recordLocatedByHand(documents[3], (w.home / "Downloads" / "q.pdf").string(), documents),
              std::nullopt);
    const auto outside = linked->settings().located.at("K4");
    EXPECT_FALSE(outside.relative);
    EXPECT_EQ(LinkedFiles::liveBookmarks().resolve(*outside.bookmark).path, (w.home / "Downloads" / "q.pdf").string());
    EXPECT_EQ(linked->settings().rules.size(), 1u) << "a file outside teaches nothing";
    EXPECT_TRUE(DiagnosticsLog::recentLines().back().ends_with("located by hand · this one only file=K4"));

    RemoteDocument noFile = documents[1];
    noFile.fileID.reset();
    try {
        linked->recordLocatedByHand(noFile, (w.base / "Library" / "Biology" / "x.pdf").string(), documents);
        ADD_FAILURE();
    } catch (const LibraryOpenError& error) {
        EXPECT_EQ(error.code(), LibraryOpenError::Code::linkedFileNoBase);
    }
    EXPECT_EQ(linked->relativePathInBase(w.base.string()), std::nullopt) << "the base folder itself";
    EXPECT_EQ(linked->relativePathInBase((w.home / "Papers-old" / "x.pdf").string()), std::nullopt);
}

TEST(LinkedFilesManager, RulesCoverDocumentsByTheirStoredPathPrefix) {
    const std::vector<RemoteDocument> documents = {
        linkedDocument("A", "c:\\users\\me\\papers\\a.pdf"),
        linkedDocument("B", "C:\\Users\\me\\papers\\b.pdf"),
        linkedDocument("SELF", "C:\\Users\\me\\x.pdf"),
        linkedDocument("C", "/Users/me/c.pdf"),
        linkedDocument("D", "/users/me/d.pdf"),
    };
    RemoteDocument imported = linkedDocument("E", "C:\\Users\\me\\e.pdf");
    imported.fileLinkMode = "imported_file";
    auto all = documents;
    all.push_back(imported);
    EXPECT_EQ(LinkedFiles::documentsCoveredByRule({"C:\\Users\\me\\", ""}, all, "SELF"), 2);
    EXPECT_EQ(LinkedFiles::documentsCoveredByRule({"\\\\Server\\Share\\", ""},
                                                  {linkedDocument("F", "\\\\server\\share\\f.pdf")}, "X"),
              1);
    EXPECT_EQ(LinkedFiles::documentsCoveredByRule({"/Users/me/", ""}, all, "SELF"), 1);
}

TEST(LinkedFilesManager, FollowsAccountSwitchesAndFeedsCopiersBackToTheirAccount) {
    ManagerWorld w;
    AccountDataRoot::setActiveAccountID("one");
    LinkedFilesSettings stored;
    stored.folderName = "Stored";
    stored.save("two");
    LinkedFilesSettings productLevel;
    productLevel.folderName = "Product level";
    productLevel.save("");

    const auto linked = w.manager(true);
    EXPECT_EQ(linked->accountID(), "one");
    linked->setBaseFolder(w.base.string());
    const auto lister = linked->listerCache()->lister(w.base);
    const auto copier = linked->makeCopier();

    AccountDataRoot::setActiveAccountID("two");
    w.queue->runPending();
    EXPECT_EQ(linked->accountID(), "two");
    EXPECT_EQ(linked->settings(), stored);
    EXPECT_NE(linked->listerCache()->lister(w.base), lister) << "the lister cache was emptied";

    // A copier made for account one stores what it learns for account one.
    test::writeBytes(w.base / "Biology" / "x.pdf", "%PDF-1.4");
    copier->copy("KEY", "/Users/me/Zozudu/Papers/Biology/x.pdf", w.folders.root() / "work" / "x.pdf");
    w.queue->runPending();
    EXPECT_EQ(LinkedFilesSettings::load("one").rules, (std::vector<Rule>{{"/Users/me/Zozudu/Papers/", ""}}));
    EXPECT_TRUE(linked->settings().rules.empty()) << "the published settings stay those of account two";

    NotificationCenter::defaultCenter().post(AccountDataRoot::accountDidChangeNotification);
    w.queue->runPending();
    EXPECT_EQ(linked->accountID(), std::nullopt);
    EXPECT_EQ(linked->settings(), LinkedFilesSettings{});
    NotificationCenter::defaultCenter().post(AccountDataRoot::accountDidChangeNotification, std::string());
    w.queue->runPending();
    EXPECT_EQ(linked->settings(), productLevel) << "an empty account id reads the product folder's file";
}

TEST(LinkedFilesManager, LiveBookmarksNameFilesAndFoldersAndFailWhenTheyAreGone) {
    test::TemporaryFolder tree;
    test::writeBytes(tree / "a.pdf", "x");
    const auto bookmarks = LinkedFiles::liveBookmarks();
    for (const auto& path : {tree / "a.pdf", tree.path()}) {
        const auto resolved = bookmarks.resolve(bookmarks.make(path.string()));
        EXPECT_EQ(resolved.path, path.string());
        EXPECT_FALSE(resolved.stale);
    }
    const auto data = bookmarks.make((tree / "a.pdf").string());
    fs::remove(tree / "a.pdf");
    EXPECT_THROW(bookmarks.resolve(data), NotesFolderError);
    EXPECT_THROW(bookmarks.make((tree / "a.pdf").string()), NotesFolderError);
}

}  // namespace
}  // namespace quillar
