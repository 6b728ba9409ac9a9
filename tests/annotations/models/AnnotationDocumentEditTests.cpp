// Edits, deletions, the undo stack, undo and redo of a paper's text annotations, as sequences over one document.
#include "Quillar/annotations/FreeTextBox.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

class AnnotationEditTest : public AnnotationDocumentTest {
protected:
    AnnotationEditTest() { ReadingBehavior::shared().resetForTesting(); }
    ~AnnotationEditTest() override { ReadingBehavior::shared().resetForTesting(); }

    // A loaded document; a library paper when `itemKey` is given.
    std::unique_ptr<AnnotationDocument> opened(std::optional<std::string> itemKey) {
        auto document = makeDocument("F", paperPDF());
        document->setKeys(itemKey, std::nullopt);
        load(*document);
        return document;
    }
    // Stores the annotation as it is (no undo edit, no log entry) and waits for the write.
    void put(AnnotationDocument& document, const TextAnnotation& a) {
        document.insertAnnotation(a, false, false);
        drain();
    }
    static const TextAnnotation& find(const AnnotationDocument& document, const std::string& id) {
        for (const auto& a : document.annotations())
            if (a.id == id) return a;
        throw std::runtime_error("no annotation " + id);
    }
    static bool has(const AnnotationDocument& document, const std::string& id) {
        for (const auto& a : document.annotations())
            if (a.id == id) return true;
        return false;
    }
    void undo(AnnotationDocument& document) {
        bool done = false;
        document.undo([&] { done = true; });
        drain();
        ASSERT_TRUE(done);
    }
    void redo(AnnotationDocument& document) {
        bool done = false;
        document.redo([&] { done = true; });
        drain();
        ASSERT_TRUE(done);
    }
};

TEST_F(AnnotationEditTest, RotationIsReducedIntoOneTurn) {
    auto document = opened(std::nullopt);
    put(*document, annotation("a"));
    const std::pair<double, double> cases[] = {{-90, 270}, {360, 0}, {725, 5}, {359.5, 359.5}, {-720, 0}};
    for (const auto& [degrees, stored] : cases) {
        SCOPED_TRACE(degrees);
        EXPECT_TRUE(document->setRotation("a", std::nullopt, degrees));
        drain();
        EXPECT_EQ(find(*document, "a").rotation, stored);
        EXPECT_FALSE(std::signbit(*find(*document, "a").rotation));
    }
    // Not a number would make every later write fail: refused, nothing recorded.
    const auto revision = document->revision();
    EXPECT_FALSE(document->setRotation("a", std::nullopt, std::nan("")));
    EXPECT_FALSE(document->setRotation("a", std::nullopt, INFINITY));
    EXPECT_EQ(document->revision(), revision);
    EXPECT_EQ(find(*document, "a").rotation, 0.0);
}

TEST_F(AnnotationEditTest, CommentRuleAndRefusedEditsChangeNothing) {
    auto document = opened(std::nullopt);
    put(*document, annotation("a"));
    const auto revision = document->revision();
    const auto logLength = document->changeLog().size();

    bool done = false;
    EXPECT_FALSE(document->setComment("a", std::nullopt, std::string(), [&] { done = true; }));
    EXPECT_TRUE(done) << "an edit that changes nothing still ends";
    EXPECT_FALSE(document->setComment("a", std::nullopt, std::nullopt));
    EXPECT_FALSE(document->setColor("missing", std::nullopt, 1, 2, 3));
    EXPECT_FALSE(document->setColor("a", std::set{AnnotationKind::stickyNote}, 1, 2, 3)) << "kind not allowed";
    EXPECT_EQ(document->revision(), revision);
    EXPECT_EQ(document->changeLog().size(), logLength);
    EXPECT_TRUE(document->undoStack().empty());
    EXPECT_EQ(find(*document, "a").lastModified, at(0));

    EXPECT_TRUE(document->setComment("a", std::set{AnnotationKind::highlight}, std::string("  ")));
    drain();
    EXPECT_EQ(find(*document, "a").comment, "  ") << "blanks are stored untrimmed";
    EXPECT_FALSE(document->setComment("a", std::nullopt, std::string("  "))) << "the same comment again";
    EXPECT_TRUE(document->setComment("a", std::nullopt, std::string()));
    drain();
    EXPECT_EQ(find(*document, "a").comment, std::nullopt);
    EXPECT_EQ(document->undoStack().size(), 2u);
}

TEST_F(AnnotationEditTest, FreeTextRefitsFromTheTopLeftCornerAndStickyNotesMoveToOnePoint) {
    auto document = opened(std::nullopt);
    TextAnnotation box = annotation("box");
    box.kind = AnnotationKind::freeText;
    box.positions = {AnnotationPosition{{100, 700}, {300, 650}, 2}, AnnotationPosition{{0, 0}, {5, 5}, 4}};
    put(*document, box);
    EXPECT_TRUE(document->setFreeText("box", std::set{AnnotationKind::freeText}, "two\nlines"));
    drain();
    const Rect expected = freeTextBox("two\nlines", {100, 700}, 14);
    const auto& refitted = find(*document, "box");
    ASSERT_EQ(refitted.positions.size(), 1u) << "the second position is dropped";
    EXPECT_EQ(refitted.positions[0].topLeft, (Point{expected.minX(), expected.maxY()}));
    EXPECT_EQ(refitted.positions[0].bottomRight, (Point{expected.maxX(), expected.minY()}));
    EXPECT_EQ(refitted.positions[0].page, 2);
    EXPECT_EQ(refitted.text, "two\nlines");
    EXPECT_EQ(refitted.fontSize, std::nullopt);
    EXPECT_TRUE(document->setFreeText("box", std::nullopt, "two\nlines")) << "a refit always counts";

    TextAnnotation note = annotation("note");
    note.kind = AnnotationKind::stickyNote;
    put(*document, note);
    EXPECT_TRUE(document->moveStickyNote("note", std::nullopt, 3, 50, 60));
    drain();
    EXPECT_EQ(find(*document, "note").positions, (std::vector{AnnotationPosition{{50, 60}, {50, 60}, 3}}));
    EXPECT_TRUE(document->updateStickyNote("note", std::nullopt, "body", 1, 2, 3));
    drain();
    EXPECT_EQ(find(*document, "note").text, "body");
    EXPECT_EQ(find(*document, "note").color, (TextAnnotation::RGBColor{1, 2, 3}));
}

TEST_F(AnnotationEditTest, AFieldEditStampsMarksForSyncFillsTheAuthorAndIsLogged) {
    struct Case {
        const char* name;
        bool library;
        AnnotationPendingOp pending;
        bool hasKey;
        AnnotationPendingOp after;
    };
    const Case cases[] = {
        {"create without key stays", true, AnnotationPendingOp::create, false, AnnotationPendingOp::create},
        {"pushed one on a library paper", true, AnnotationPendingOp::none, true, AnnotationPendingOp::update},
        {"never pushed on a library paper", true, AnnotationPendingOp::none, false, AnnotationPendingOp::create},
        {"conflict stays", true, AnnotationPendingOp::conflict, true, AnnotationPendingOp::conflict},
        {"local paper", false, AnnotationPendingOp::none, true, AnnotationPendingOp::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = opened(c.library ? std::optional<std::string>("ITEM") : std::nullopt);
        document->setLocalActor("Me", std::string("ME"));
        TextAnnotation a = annotation("a");
        a.pendingOp = c.pending;
        if (c.hasKey) a.serverAnnotationKey = "K";
        a.authorDisplayName = "";  // someone's empty name stays
        put(*document, a);
        a = find(*document, "a");
        clock->advance(std::chrono::seconds(5));
        EXPECT_TRUE(document->setColor("a", std::nullopt, 9, 9, 9));
        const auto& edited = find(*document, "a");
        EXPECT_EQ(edited.pendingOp, c.after);
        EXPECT_EQ(edited.lastModified, clock->now());
        EXPECT_EQ(edited.authorDisplayName, "");
        EXPECT_EQ(edited.authorProfileId, "ME");
        ASSERT_EQ(document->undoStack().size(), 1u);
        EXPECT_EQ(document->undoStack()[0], AnnotationEdit::replaced(a, edited));
        EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::updated);
        EXPECT_EQ(document->changeLog().front().before, a);
        drain();
        EXPECT_EQ(read(besidePDF()).annotations.at(0), edited) << "written";
    }
}

TEST_F(AnnotationEditTest, RemovingTombstonesOnceAndMarksOnlyLibraryPapers) {
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "library paper" : "local paper");
        auto document = opened(library ? std::optional<std::string>("ITEM") : std::nullopt);
        ReadingBehavior::shared().startSession("F");
        TextAnnotation a = annotation("a");
        a.serverAnnotationKey = "K";
        put(*document, a);
        a = find(*document, "a");
        const auto revision = document->revision();
        clock->advance(std::chrono::seconds(3));

        EXPECT_TRUE(document->removeAnnotation("a"));
        EXPECT_FALSE(document->removeAnnotation("a"));
        EXPECT_FALSE(document->removeAnnotation("nobody"));
        const auto& tombstone = find(*document, "a");
        EXPECT_EQ(tombstone.tombstonedAt, clock->now());
        EXPECT_EQ(tombstone.lastModified, clock->now());
        // A local paper is never synced: a pending deletion there would wait for ever.
        EXPECT_EQ(tombstone.pendingOp, library ? AnnotationPendingOp::delete_ : AnnotationPendingOp::none);
        EXPECT_TRUE(document->suppressedRemoteIDs().contains("K"));
        EXPECT_EQ(document->undoStack(), std::vector{AnnotationEdit::removed(a)});
        EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::deleted);
        EXPECT_EQ(document->changeLog().front().before, a);
        EXPECT_EQ(document->revision(), revision + 1);
        EXPECT_EQ(document->pendingPushCount(), library ? 1 : 0);
        EXPECT_TRUE(document->liveAnnotations().empty());
        EXPECT_EQ(ReadingBehavior::shared().currentSession("F")->deleted, 1);
        EXPECT_EQ(storeWork.pending(), 0u) << "the caller persists";
        ReadingBehavior::shared().resetForTesting();
    }
}

TEST_F(AnnotationEditTest, TheUndoStackKeepsFiftyAndANewEditEndsRedo) {
    auto document = opened(std::nullopt);
    put(*document, annotation("a"));
    int flagReports = 0;
    document->setOnHistoryFlagsChanged([&] { ++flagReports; });
    for (int i = 0; i < 51; ++i) document->setColor("a", std::nullopt, i, 0, 0);
    drain();
    EXPECT_EQ(document->undoStack().size(), 50u);
    EXPECT_EQ(std::get<AnnotationEdit::Replaced>(document->undoStack().front().change).after.color.r, 1)
        << "the oldest edit went";
    EXPECT_EQ(flagReports, 51);
    EXPECT_EQ(document->lastEditAt(), clock->now());

    for (int i = 0; i < 51; ++i) undo(*document);
    EXPECT_EQ(find(*document, "a").color.r, 0) << "back to the state after the first edit";
    EXPECT_FALSE(document->canUndo());
    EXPECT_EQ(document->redoStack().size(), 50u);
    EXPECT_TRUE(document->canRedo());

    document->setColor("a", std::nullopt, 7, 7, 7);
    drain();
    EXPECT_FALSE(document->canRedo());
    EXPECT_TRUE(document->redoStack().empty());
}

TEST_F(AnnotationEditTest, AnImageAreaOnALibraryPaperUndoneVanishesAndRedoneIsCreate) {
    auto document = opened("ITEM");
    ReadingBehavior::shared().startSession("F");
    document->setLocalActor("Me", std::string("ME"));
    const auto revision = document->revision();
    const TextAnnotation added = document->addAnnotation({AnnotationPosition{{1, 20}, {30, 2}, 1}}, 10, 20, 30);
    EXPECT_EQ(added.kind, AnnotationKind::image);
    EXPECT_EQ(added.pendingOp, AnnotationPendingOp::create);
    EXPECT_EQ(added.authorDisplayName, std::nullopt) << "answered as built";
    EXPECT_EQ(find(*document, added.id).authorDisplayName, "Me");
    EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::created);
    EXPECT_EQ(ReadingBehavior::shared().currentSession("F")->imageAnnotations, 1);
    drain();
    EXPECT_EQ(document->revision(), revision + 1);

    undo(*document);
    EXPECT_FALSE(has(*document, added.id));
    redo(*document);
    EXPECT_EQ(find(*document, added.id).pendingOp, AnnotationPendingOp::create);
    EXPECT_EQ(document->revision(), revision + 4) << "a redone insertion advances twice";
    EXPECT_TRUE(document->canUndo());
    EXPECT_FALSE(document->canRedo());
}

TEST_F(AnnotationEditTest, OnALocalPaperUndoAndDeleteLeaveTombstonesNothingWillPush) {
    auto document = opened(std::nullopt);
    const TextAnnotation added = document->addAnnotation({AnnotationPosition{{1, 20}, {30, 2}, 1}}, 10, 20, 30);
    EXPECT_EQ(added.pendingOp, AnnotationPendingOp::none);
    drain();
    undo(*document);
    EXPECT_TRUE(find(*document, added.id).tombstonedAt);
    EXPECT_EQ(find(*document, added.id).pendingOp, AnnotationPendingOp::none);
    redo(*document);
    EXPECT_FALSE(find(*document, added.id).tombstonedAt);

    put(*document, annotation("b"));
    const TextAnnotation stored = find(*document, "b");
    document->removeAnnotation("b");
    undo(*document);
    EXPECT_EQ(find(*document, "b"), stored);
    EXPECT_EQ(find(*document, "b").pendingOp, AnnotationPendingOp::none) << "an undone local deletion owes nothing";
    redo(*document);
    EXPECT_EQ(find(*document, "b").pendingOp, AnnotationPendingOp::none);
    EXPECT_TRUE(find(*document, "b").tombstonedAt);
    EXPECT_EQ(document->pendingPushCount(), 0);
}

TEST_F(AnnotationEditTest, AnUnderlineWithoutRemoteKeyVanishesOnUndoWhateverItsPendingOp) {
    for (const auto pending : {AnnotationPendingOp::none, AnnotationPendingOp::update, AnnotationPendingOp::create}) {
        SCOPED_TRACE(std::string(rawValue(pending)));
        auto document = opened("ITEM");
        TextAnnotation u = annotation("u");
        u.kind = AnnotationKind::underline;
        u.pendingOp = pending;
        document->insertAnnotation(u, true, true);
        drain();
        undo(*document);
        EXPECT_FALSE(has(*document, "u"));
    }
}

TEST_F(AnnotationEditTest, UndoingADeletionDependsOnWhetherItWasConfirmed) {
    auto document = opened("ITEM");
    TextAnnotation h = annotation("h");
    h.serverAnnotationKey = "K";
    h.pendingOp = AnnotationPendingOp::update;
    h.ackedRemoteModified = at(0);
    put(*document, h);
    h = find(*document, "h");

    // Not yet pushed: the tombstone is replaced by the annotation as it was.
    document->removeAnnotation("h");
    undo(*document);
    EXPECT_EQ(find(*document, "h"), h);
    EXPECT_FALSE(document->suppressedRemoteIDs().contains("K"));

    // Pushed and confirmed: the remote copy is gone, so it comes back as a new one.
    redo(*document);
    document->confirmRemoteDelete("h");
    EXPECT_TRUE(document->suppressedRemoteIDs().contains("K"));
    clock->advance(std::chrono::seconds(9));
    undo(*document);
    const auto& back = find(*document, "h");
    EXPECT_FALSE(back.tombstonedAt);
    EXPECT_EQ(back.serverAnnotationKey, std::nullopt);
    EXPECT_EQ(back.ackedRemoteModified, std::nullopt);
    EXPECT_EQ(back.pendingOp, AnnotationPendingOp::create);
    EXPECT_EQ(back.lastModified, clock->now());
    EXPECT_FALSE(document->suppressedRemoteIDs().contains("K"));
}

TEST_F(AnnotationEditTest, UndoingAPushedColourChangeRestoresTheOldStampAndLogsEachStep) {
    auto document = opened("ITEM");
    TextAnnotation h = annotation("h");
    h.serverAnnotationKey = "K";
    put(*document, h);
    clock->advance(std::chrono::seconds(60));
    document->setColor("h", std::nullopt, 1, 2, 3);
    drain();
    EXPECT_EQ(find(*document, "h").pendingOp, AnnotationPendingOp::update);
    document->markPushed("h", std::nullopt, clock->now());
    EXPECT_EQ(find(*document, "h").pendingOp, AnnotationPendingOp::none);

    undo(*document);
    EXPECT_EQ(find(*document, "h").color, h.color);
    EXPECT_EQ(find(*document, "h").pendingOp, AnnotationPendingOp::none);
    EXPECT_EQ(find(*document, "h").lastModified, at(0));
    redo(*document);
    EXPECT_EQ(find(*document, "h").color, (TextAnnotation::RGBColor{1, 2, 3}));

    const auto& log = document->changeLog();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].action, AnnotationHistoryAction::redid);
    EXPECT_EQ(log[1].action, AnnotationHistoryAction::undid);
    EXPECT_EQ(log[2].action, AnnotationHistoryAction::updated);
    EXPECT_EQ(log[1].annotationId, "h");
    EXPECT_EQ(read(besidePDF()).changeLog.size(), log.size()) << "undo and redo are written";
}

TEST_F(AnnotationEditTest, UndoOfAMoveReanchorsAndAnEmptyStackDoesNothing) {
    auto document = opened(std::nullopt);
    const auto revision = document->revision();
    undo(*document);
    redo(*document);
    EXPECT_EQ(document->revision(), revision);
    EXPECT_TRUE(document->changeLog().empty());

    TextAnnotation h = annotation("h");
    h.anchor = StructuralAnchor{};
    h.anchor->blockID = "old";
    put(*document, h);
    document->setPositions("h", std::nullopt, {AnnotationPosition{{0, 0}, {1, 1}, 2}});
    drain();
    EXPECT_EQ(find(*document, "h").anchor, h.anchor) << "an edit keeps the anchor";
    undo(*document);
    EXPECT_EQ(find(*document, "h").positions, h.positions);
    EXPECT_EQ(find(*document, "h").anchor, std::nullopt) << "recomputed: no structure is cached, so none";
}

}  // namespace
}  // namespace quillar::test
