// The open-documents session: the eight-paper list, pane repair, activation under both shelf modes, stepping,
// the shelf guard and the pending navigation the reader takes.
#include <gtest/gtest.h>

#include "Quillar/library/panels/OpenDocumentsSession.h"

namespace quillar {
namespace {

OpenPaper paper(const std::string& id, const std::string& title = "") {
    return OpenPaper{.fileId = id, .title = title.empty() ? "Paper " + id : title, .pdfURL = "/papers/" + id + ".pdf"};
}

struct SessionFixture : ::testing::Test {
    std::shared_ptr<ManualUptime> uptime = std::make_shared<ManualUptime>(500);
    ShelfCardActivationMode mode = ShelfCardActivationMode::activePane;
    OpenDocumentsSession session{uptime, [this] { return mode; }};
    int announcements = 0;
    int swappedReports = 0;

    void SetUp() override {
        session.addObserver({.willChange = [this] { ++announcements; },
                             .revisionChanged = {},
                             .panesSwappedChanged = [this] { ++swappedReports; }});
    }
    void openAll(std::initializer_list<const char*> ids) {
        for (const char* id : ids) session.open(paper(id));
    }
    std::vector<std::string> order() const {
        std::vector<std::string> ids;
        for (const auto& p : session.papers()) ids.push_back(p.fileId);
        return ids;
    }
    void expectIds(std::optional<std::string> left, std::optional<std::string> right,
                   std::optional<std::string> active) {
        EXPECT_EQ(session.leftFileId(), left);
        EXPECT_EQ(session.rightFileId(), right);
        EXPECT_EQ(session.activeFileId(), active);
    }
};

TEST_F(SessionFixture, TheFirstPaperShowsAloneAndANinthDropsTheFirstWithItsSnapshot) {
    session.showPair("x", ReaderPane::left, "y", true);  // not open: nothing
    session.open(paper("a"));
    expectIds("a", "a", "a");
    EXPECT_EQ(session.focusedPane(), ReaderPane::left);
    openAll({"b", "c", "d", "e", "f", "g", "h"});
    session.snapshots()["a"] = ReaderDocumentSnapshot{.leftPageIndex = 4};
    session.snapshots()["b"] = ReaderDocumentSnapshot{.leftPageIndex = 9};
    expectIds("a", "a", "a");  // later opens keep the panes

    session.open(paper("i"));
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "c", "d", "e", "f", "g", "h", "i"}));
    EXPECT_FALSE(session.snapshot("a"));
    EXPECT_EQ(session.snapshot("b")->leftPageIndex, 9);
    expectIds("b", "b", "b");  // repaired to the new first paper
    EXPECT_EQ(session.revision(), 9u);
    EXPECT_EQ(announcements, 9);
}

TEST_F(SessionFixture, ReopeningWithANewTitleKeepsPlaceAndPanes) {
    openAll({"a", "b", "c"});
    session.showPair("b", ReaderPane::right, "c", false);
    session.open(paper("b", "Renamed"));
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(session.papers()[1].title, "Renamed");
    expectIds("c", "b", "b");
    EXPECT_EQ(session.focusedPane(), ReaderPane::right);
}

TEST_F(SessionFixture, ClosingRepairsThePanesAndTheLastCloseEmptiesEverything) {
    openAll({"a", "b", "c"});
    session.showPair("a", ReaderPane::left, "b", true);
    EXPECT_EQ(swappedReports, 1);
    session.snapshots()["a"] = {};
    bool closed = false;
    session.close("a", [&] { closed = true; });
    EXPECT_TRUE(closed);
    // The other pane's paper fills both panes and becomes active.
    expectIds("b", "b", "b");
    EXPECT_FALSE(session.snapshot("a"));

    // prepareClose runs first; the paper goes only when it is done, and only once.
    std::vector<std::function<void()>> waiting;
    session.prepareClose = [&](const std::string&, std::function<void()> done) { waiting.push_back(std::move(done)); };
    session.expandShelf();
    session.close("b");
    session.close("b");
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_TRUE(session.isOpen("b"));
    const auto revision = session.revision();
    waiting[0]();
    waiting[1]();
    EXPECT_EQ(session.revision(), revision + 1);
    expectIds("c", "c", "c");

    session.prepareClose = nullptr;
    session.close("c");
    expectIds(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_FALSE(session.shelfExpanded());
    EXPECT_TRUE(session.papers().empty());
    const auto emptyRevision = session.revision();
    session.closeAll();  // already empty: no change
    EXPECT_EQ(session.revision(), emptyRevision);
}

TEST_F(SessionFixture, PlacementOperationsAndTheirNoOps) {
    openAll({"a", "b", "c"});
    const auto before = session.revision();
    session.showPair("a", ReaderPane::left, "a", false);
    session.focus(ReaderPane::left);  // already focused with its paper active
    session.showDual("a", "z", ReaderPane::left);
    EXPECT_EQ(session.revision(), before);

    session.showDual("a", "c", ReaderPane::right);
    expectIds("a", "c", "c");
    session.placeInFocusedPane("b", "a");
    expectIds("a", "b", "b");
    session.focus(ReaderPane::left);
    expectIds("a", "b", "a");
    session.show("c", ReaderPane::right, false);
    expectIds("a", "c", "a");
    EXPECT_EQ(session.focusedPane(), ReaderPane::left);

    session.showSingle("b");
    EXPECT_TRUE(session.readerShowsSinglePane());
    expectIds("b", "b", "b");
    const auto single = session.revision();
    session.showSingle("b");
    EXPECT_EQ(session.revision(), single);
    session.closeAll();
    EXPECT_FALSE(session.readerShowsSinglePane());
}

TEST_F(SessionFixture, ActivateUnderBothShelfModes) {
    openAll({"a", "b", "c"});
    session.showDual("a", "b", ReaderPane::right);

    // Active pane: the focused pane takes the paper.
    session.activate("c");
    expectIds("a", "c", "c");
    const auto revision = session.revision();
    session.activate("c");
    session.activate("missing");
    EXPECT_EQ(session.revision(), revision);

    // Both panes: the paper fills both, unswapped, focus unchanged.
    mode = ShelfCardActivationMode::bothPanes;
    session.setPanesSwapped(true);
    session.activate("a");
    expectIds("a", "a", "a");
    EXPECT_FALSE(session.panesSwapped());
    EXPECT_EQ(session.focusedPane(), ReaderPane::right);

    // A single pane shows the paper alone, focused left, whatever the preference.
    mode = ShelfCardActivationMode::activePane;
    session.showSingle("a");
    session.activate("b");
    expectIds("b", "b", "b");
    EXPECT_EQ(session.focusedPane(), ReaderPane::left);
}

TEST_F(SessionFixture, StepReportsTheEndsAndMovesThroughActivate) {
    EXPECT_EQ(session.step(1), OpenDocumentsSession::StepResult::none);
    openAll({"a", "b", "c"});
    EXPECT_EQ(session.step(0), OpenDocumentsSession::StepResult::none);
    EXPECT_EQ(session.step(-1), OpenDocumentsSession::StepResult::beforeFirst);
    EXPECT_EQ(session.step(2), OpenDocumentsSession::StepResult::moved);
    expectIds("c", "a", "c");  // the focused (left) pane took it
    const auto revision = session.revision();
    EXPECT_EQ(session.step(1), OpenDocumentsSession::StepResult::pastLast);
    EXPECT_EQ(session.revision(), revision);
}

TEST_F(SessionFixture, MoveClampsAndIgnoresItsOwnPlace) {
    openAll({"a", "b", "c"});
    const auto revision = session.revision();
    session.move("b", 1);
    EXPECT_EQ(session.revision(), revision);
    session.move("a", 99);
    EXPECT_EQ(order(), (std::vector<std::string>{"b", "c", "a"}));
    session.move("a", -4);
    EXPECT_EQ(order(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SessionFixture, CollapseWithinTheGuardIsIgnored) {
    session.expandShelf();
    EXPECT_FALSE(session.shelfExpanded());  // nothing open
    session.open(paper("a"));
    session.expandShelf();
    uptime->advance(0.3);
    session.collapseShelf();
    EXPECT_TRUE(session.shelfExpanded());
    uptime->advance(0.2);
    session.collapseShelf();
    EXPECT_FALSE(session.shelfExpanded());

    uptime->set(1000);
    session.ignoreShelfSelectAfterOutsideOpen();
    uptime->set(1000.5);
    EXPECT_FALSE(session.shelfSelectAllowed());
    uptime->set(1000.6);
    EXPECT_TRUE(session.shelfSelectAllowed());
}

TEST_F(SessionFixture, PendingNavigationIsStoredAndTakenByKey) {
    const NoteSource::Target target{.page = 7, .quote = "quoted"};
    const TimePoint now = TimePoint(std::chrono::seconds(1'800'000'000));
    const auto revision = session.revision();

    session.queueInkHit("f", 3, now);
    session.queueJump(target, "f", "doc-1");
    EXPECT_EQ(session.pendingJumps().at("f"), 7);
    EXPECT_EQ(session.pendingReveals().at("file:f"), target);
    EXPECT_FALSE(session.pendingReveals().contains("doc:doc-1"));
    EXPECT_FALSE(session.pendingInkHits().contains("f"));  // a jump replaces an ink hit

    session.queueJump(target, "", "doc-1");
    EXPECT_TRUE(session.pendingReveals().contains("doc:doc-1"));
    EXPECT_FALSE(session.pendingJumps().contains(""));
    EXPECT_TRUE(session.hasPendingNavigation("other", "doc-1"));

    // The file reveal wins and leaves the document reveal; then the document reveal is taken.
    EXPECT_EQ(session.takePendingReveal("f", "doc-1"), target);
    EXPECT_TRUE(session.pendingReveals().contains("doc:doc-1"));
    EXPECT_EQ(session.takePendingReveal("f", "doc-1"), target);
    EXPECT_FALSE(session.takePendingReveal("f", "doc-1"));
    EXPECT_EQ(session.takePendingJump("f"), 7);
    EXPECT_FALSE(session.takePendingJump("f"));

    // Ink hits: one taken at 120 s still counts, one at 121 s is dropped; either way it is gone.
    session.queueInkHit("f", 3, now);
    EXPECT_TRUE(session.hasPendingNavigation("f", std::nullopt));
    EXPECT_EQ(session.takePendingInkHit("f", now + std::chrono::seconds(120)), 3);
    session.queueInkHit("f", 4, now);
    EXPECT_FALSE(session.takePendingInkHit("f", now + std::chrono::seconds(121)));
    EXPECT_FALSE(session.hasPendingNavigation("f", std::nullopt));

    // Linked pages: a mismatching pair answers false and still clears the stored pair.
    session.pendingLinkedPages() = OpenDocumentsSession::LinkedPages{"l", "r"};
    EXPECT_FALSE(session.takePendingLinkedPages("l", "x"));
    EXPECT_FALSE(session.pendingLinkedPages());
    session.pendingLinkedPages() = OpenDocumentsSession::LinkedPages{"l", "r"};
    EXPECT_TRUE(session.takePendingLinkedPages("l", "r"));
    EXPECT_EQ(session.revision(), revision);  // none of this is announced
}

}  // namespace
}  // namespace quillar
