#include <gtest/gtest.h>

#include "Quillar/library/import/models/IncomingPDFStore.h"
#include "tests/library/import/LocalPDFTestSupport.h"
#include "tests/support/SignalCounter.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

QUrl fileURL(const fs::path& path) { return QUrl::fromLocalFile(QString::fromStdString(path.string())); }

TEST(IncomingPDFStore, TakesOldestFirstKeepsDuplicatesAndPublishesEachChange) {
    IncomingPDFStore store;
    test::SignalCounter changes(&store, &IncomingPDFStore::queueChanged);
    const QUrl a = fileURL("/tmp/a.pdf"), b = fileURL("/tmp/b.pdf");
    store.append(a);
    store.append(b);
    store.append(a);  // the same file handed over twice
    EXPECT_EQ(store.queue(), (QList<QUrl>{a, b, a}));

    EXPECT_EQ(store.takeNext(), a);
    EXPECT_EQ(store.takeNext(), b);
    EXPECT_EQ(store.takeNext(), a);
    EXPECT_EQ(store.takeNext(), std::nullopt);
    EXPECT_TRUE(store.queue().isEmpty());
    EXPECT_EQ(changes.count(), 6) << "three appends and three removals; the empty take changes nothing";
}

TEST(IncomingPDFStore, OnlyCopiesInTheApplicationsOwnInboxAreDeleted) {
    test::IsolatedAppFolders folders;
    const fs::path inbox = IncomingPDFStore::documentsFolder() / "Inbox";
    const fs::path inInbox = inbox / "handed.pdf";
    const fs::path viaLink = folders.root() / "link" / "Inbox" / "linked.pdf";
    const fs::path userInbox = folders.root() / "home" / "Documents" / "Inbox" / "mine.pdf";
    const fs::path elsewhere = folders.root() / "home" / "paper.pdf";
    for (const auto& file : {inInbox, inbox / "linked.pdf", userInbox, elsewhere}) test::writeBytes(file, "%PDF-1.4");
    fs::create_directories(viaLink.parent_path().parent_path());
    fs::create_directory_symlink(IncomingPDFStore::documentsFolder(), viaLink.parent_path().parent_path() / "Documents");
    const fs::path throughLink = viaLink.parent_path().parent_path() / "Documents" / "Inbox" / "linked.pdf";

    struct Case {
        fs::path path;
        bool deleted;
    };
    for (const Case& c : {Case{inInbox, true}, Case{throughLink, true}, Case{userInbox, false},
                          Case{elsewhere, false}, Case{inbox, false}}) {
        IncomingPDFStore::discardIfInbox(fileURL(c.path));
        EXPECT_EQ(!fs::exists(c.path), c.deleted) << c.path;
    }
    EXPECT_TRUE(fs::is_directory(inbox)) << "the Inbox folder itself stays";
    IncomingPDFStore::discardIfInbox(fileURL(inInbox));  // already gone: nothing happens, nothing is reported
}

TEST(IncomingPDFStore, InboxTestOffTheMacGoesByThePathAlone) {
    const QUrl anyInbox = fileURL("/home/u/Documents/Inbox/x.pdf");
    EXPECT_TRUE(IncomingPDFStore::isInInbox(anyInbox, std::nullopt, false));
    EXPECT_FALSE(IncomingPDFStore::isInInbox(fileURL("/home/u/Documents/x.pdf"), std::nullopt, false));
    EXPECT_FALSE(IncomingPDFStore::isInInbox(anyInbox, std::nullopt, true)) << "no Documents folder on the Mac";
    EXPECT_FALSE(IncomingPDFStore::isInInbox(anyInbox, fs::path("/Users/me/Library/Containers/q/Documents"), true));
}

}  // namespace
}  // namespace quillar
