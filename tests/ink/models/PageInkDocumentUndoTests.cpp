// The page ink document's undo and redo: edits made of committed changes, coalescing, groups, the cap, dropping
// edits of pages changed from outside, and the filter of strokes the user undid.
#include "tests/ink/models/PageInkEditWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

using namespace std::chrono_literals;
using Variant = InkStore::Variant;

TEST_F(PageInkEditTest, QuickStrokesOnOnePageAreOneEditAndUndoRestoresThePageBeforeTheFirst) {
    auto document = makeEditedDocument();
    const Drawing first = drawingOf({strokeAt(0)});
    const Drawing second = drawingOf({strokeAt(0), strokeAt(100)});
    const Drawing third = drawingOf({strokeAt(0), strokeAt(100), strokeAt(200)});
    for (const Drawing& drawing : {first, second, third}) {
        document->changePage(2, drawing);
        drain();
        clock->advance(200ms);
    }
    ASSERT_EQ(document->undoStack().size(), 1u);
    const auto& change = document->undoStack().front().changes.at(0);
    EXPECT_EQ(change.before, Drawing().encode());
    EXPECT_EQ(change.after, third.encode());
    EXPECT_TRUE(document->canUndo());

    SignalCounter history(document.get(), &PageInkDocument::historyRevisionChanged);
    document->undo();
    EXPECT_TRUE(document->drawing(2).empty());
    EXPECT_TRUE(document->undoStack().empty());
    EXPECT_EQ(document->redoStack().size(), 1u);
    EXPECT_FALSE(document->canUndo());
    EXPECT_TRUE(document->canRedo());
    EXPECT_EQ(history.count(), 1);
    drain();
    EXPECT_TRUE(stored().pages.empty()) << "the undone page is saved empty";

    document->redo();
    EXPECT_EQ(document->drawing(2), third);
    EXPECT_EQ(document->undoStack().size(), 1u);
    EXPECT_FALSE(document->canRedo());
}

TEST_F(PageInkEditTest, ALaterStrokeOrAnotherPageStartsANewEdit) {
    struct Case {
        Duration gap;
        std::int64_t secondPage;
        std::size_t edits;
    } cases[] = {
        {549ms, 2, 1},
        {550ms, 2, 2},
        {2s, 2, 2},
        {100ms, 3, 2},
    };
    for (const auto& c : cases) {
        auto document = makeEditedDocument();
        document->changePage(2, one);
        drain();
        clock->advance(c.gap);
        document->changePage(c.secondPage, two);
        drain();
        EXPECT_EQ(document->undoStack().size(), c.edits) << c.gap.count() << " page " << c.secondPage;
    }
}

TEST_F(PageInkEditTest, ANewEditEmptiesRedoButACoalescedStrokeLeavesIt) {
    auto document = makeEditedDocument();
    document->changePage(1, one);
    drain();
    clock->advance(1s);
    document->changePage(2, one);
    drain();
    document->undo();
    drain();
    ASSERT_TRUE(document->canRedo());

    // Within the window of the last recorded stroke of page 1: coalesced, redo stays.
    clock->advance(100ms);
    document->changePage(1, two);
    drain();
    EXPECT_EQ(document->undoStack().size(), 1u);
    EXPECT_TRUE(document->canRedo());

    clock->advance(1s);
    document->changePage(1, three);
    drain();
    EXPECT_EQ(document->undoStack().size(), 2u);
    EXPECT_FALSE(document->canRedo());
    EXPECT_TRUE(document->redoStack().empty());
}

TEST_F(PageInkEditTest, TheFiftyFirstEditDropsTheOldest) {
    auto document = makeEditedDocument();
    for (std::int64_t page = 0; page <= 50; ++page) {
        document->changePage(page, one);
        drain();
    }
    ASSERT_EQ(document->undoStack().size(), PageInkDocument::maxUndo);
    EXPECT_EQ(document->undoStack().front().changes.at(0).pageIndex, 1);
    EXPECT_EQ(document->undoStack().back().changes.at(0).pageIndex, 50);
}

TEST_F(PageInkEditTest, OneGroupIsOneEditAndUndoAppliesItsBucketsLastFirst) {
    auto document = makeEditedDocument(Variant::reading);
    document->changePage(7, one, {}, "G1");
    document->changePage(9, two, {}, "G1");
    drain();
    ASSERT_EQ(document->undoStack().size(), 1u);
    const auto& changes = document->undoStack().front().changes;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].pageIndex, 7);
    EXPECT_EQ(changes[1].pageIndex, 9);

    canvasA.applied.clear();
    document->undo();
    ASSERT_EQ(canvasA.applied.size(), 2u);
    EXPECT_EQ(canvasA.applied[0].first, 9);
    EXPECT_EQ(canvasA.applied[1].first, 7);
    EXPECT_TRUE(canvasA.applied[0].second.empty());
    EXPECT_TRUE(document->drawing(7).empty());
    EXPECT_TRUE(document->drawing(9).empty());

    canvasA.applied.clear();
    document->redo();
    ASSERT_EQ(canvasA.applied.size(), 2u);
    EXPECT_EQ(canvasA.applied[0].first, 7);
    EXPECT_EQ(canvasA.applied[1].first, 9);
}

TEST_F(PageInkEditTest, ALateOlderPartOfAGroupReplacesOnlyBefore) {
    auto document = makeEditedDocument(Variant::reading);
    document->recordEdit(7, "before-2", "after-2", 2, "G");
    document->recordEdit(7, "before-1", "after-1", 1, "G");
    document->recordEdit(8, "b", "a", 1, "G");
    ASSERT_EQ(document->undoStack().size(), 1u);
    const auto& changes = document->undoStack().front().changes;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (InkEdit::Change{7, "before-1", "after-2", 1, 2}));
    EXPECT_EQ(changes[1], (InkEdit::Change{8, "b", "a", 1, 1}));
    // A newer part of the same bucket moves its after on.
    document->recordEdit(7, "before-3", "after-3", 3, "G");
    EXPECT_EQ(document->undoStack().front().changes[0], (InkEdit::Change{7, "before-1", "after-3", 1, 3}));
}

TEST_F(PageInkEditTest, DroppingEditsOfChangedPagesRefreshesTheFlags) {
    auto document = makeEditedDocument();
    document->changePage(5, one);
    drain();
    clock->advance(1s);
    document->changePage(3, one, {}, "G");
    document->changePage(4, one, {}, "G");
    drain();
    document->undo();
    drain();
    ASSERT_EQ(document->undoStack().size(), 1u);
    ASSERT_TRUE(document->canRedo());

    int flagChanges = 0;
    document->setOnHistoryFlagsChanged([&] { ++flagChanges; });
    document->dropEdits({});
    EXPECT_EQ(flagChanges, 0);
    EXPECT_TRUE(document->canRedo());

    document->dropEdits({4});
    EXPECT_TRUE(document->redoStack().empty());
    EXPECT_FALSE(document->canRedo());
    EXPECT_TRUE(document->canUndo()) << "the edit of page 5 stays";
    EXPECT_EQ(flagChanges, 1);
}

TEST_F(PageInkEditTest, AnUndoneStrokeReportedAgainIsFilteredUntilTheCanvasStopsShowingIt) {
    auto document = makeEditedDocument();
    document->changePage(2, one);
    drain();
    clock->advance(1s);
    document->changePage(2, two);
    drain();
    document->undo();  // strokeAt(100) goes
    drain();
    ASSERT_EQ(document->drawing(2), one);

    // Canvas A still shows the undone stroke and draws another one.
    canvasA.applied.clear();
    canvasB.applied.clear();
    const Drawing reported = drawingOf({strokeAt(0), strokeAt(100), strokeAt(200)});
    document->changePage(2, reported, {}, std::nullopt, canvasA.id());
    const Drawing kept = drawingOf({strokeAt(0), strokeAt(200)});
    EXPECT_EQ(document->drawing(2), kept);
    drain();
    // The drawing without the undone stroke goes back to every canvas, the reporting one included.
    ASSERT_EQ(canvasA.applied.size(), 1u);
    EXPECT_EQ(canvasA.applied[0].second, kept);
    ASSERT_EQ(canvasB.applied.size(), 1u);
    EXPECT_EQ(document->undoStack().back().changes[0].after, kept.encode());

    // Once the canvas shows the page without it, the stroke is forgotten: drawing it again counts.
    document->changePage(2, kept, {}, std::nullopt, canvasA.id());
    drain();
    document->caches()->withLock(
        [](const PageInkCaches::Locked& s) { EXPECT_FALSE(s.undoneStrokesByPage.contains(2)); });
    clock->advance(1s);
    document->changePage(2, reported, {}, std::nullopt, canvasA.id());
    EXPECT_EQ(document->drawing(2), reported);
}

}  // namespace
}  // namespace quillar::test
