// Settling sync conflicts either way and restoring annotation states from the change log.
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

class AnnotationConflictTest : public AnnotationDocumentTest {
protected:
    // A library paper holding the annotations; each conflict is made by a pull that brings `remoteText` for key K.
    std::unique_ptr<AnnotationDocument> documentWith(std::vector<TextAnnotation> list, bool library = true) {
        write(besidePDF(), file("F", std::move(list)));
        auto document = makeDocument("F", paperPDF());
        if (library) document->setKeys("ITEM", std::nullopt);
        load(*document);
        return document;
    }
    static RemoteAnnotationDTO remote(const std::string& key, TimePoint modified) {
        RemoteAnnotationDTO r;
        r.id = key;
        r.type = "highlight";
        r.positions = {{{10, 100}, {50, 90}, 1}};
        r.text = "remote";
        r.lastModified = modified;
        return r;
    }
    static TextAnnotation pending(const std::string& id, std::optional<std::string> key, AnnotationPendingOp op) {
        TextAnnotation a = annotation(id);
        a.serverAnnotationKey = std::move(key);
        a.ackedRemoteModified = at(0);
        a.pendingOp = op;
        return a;
    }
    const TextAnnotation& only(const AnnotationDocument& document) {
        EXPECT_FALSE(document.annotations().empty());
        return document.annotations().front();
    }
    void settle(AnnotationDocument& document, bool keepLocal, const std::string& id) {
        bool done = false;
        if (keepLocal) {
            document.resolveConflictKeepingLocal(id, [&] { done = true; });
        } else {
            document.resolveConflictKeepingRemote(id, [&] { done = true; });
        }
        drain();
        EXPECT_TRUE(done);
    }
};

TEST_F(AnnotationConflictTest, KeepingTheLocalSide) {
    // Edited on both sides.
    {
        auto document = documentWith({pending("a", "K", AnnotationPendingOp::update)});
        document->applyRemotePull({remote("K", at(5))});
        settle(*document, true, "a");
        EXPECT_EQ(only(*document).pendingOp, AnnotationPendingOp::update);
        EXPECT_EQ(only(*document).ackedRemoteModified, at(5));
        EXPECT_EQ(only(*document).conflictKind, std::nullopt);
        EXPECT_EQ(only(*document).lastModified, clock->now());
        EXPECT_TRUE(document->conflictRemotes().empty());
        EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::conflictKeptLocal);
        EXPECT_TRUE(document->undoStack().empty()) << "not undoable";
        EXPECT_EQ(read(besidePDF()).annotations.at(0), only(*document)) << "written";
    }
    // Deleted remotely.
    {
        auto document = documentWith({pending("a", "K", AnnotationPendingOp::update), pending("b", "K2", {})});
        document->applyRemotePull({remote("K2", at(0))});
        settle(*document, true, "a");
        EXPECT_EQ(only(*document).serverAnnotationKey, std::nullopt);
        EXPECT_EQ(only(*document).ackedRemoteModified, std::nullopt);
        EXPECT_EQ(only(*document).pendingOp, AnnotationPendingOp::create);
    }
    // A duplicate: the remote one joins beside it, once.
    for (const bool alreadyKnown : {false, true}) {
        SCOPED_TRACE(alreadyKnown ? "remote key already present" : "remote key new");
        auto document = documentWith({pending("a", std::nullopt, AnnotationPendingOp::create)});
        document->applyRemotePull({remote("KD", at(0))});
        ASSERT_EQ(only(*document).conflictKind, AnnotationConflictKind::duplicate);
        if (alreadyKnown) document->setRemoteId("a", "KD");
        settle(*document, true, "a");
        EXPECT_EQ(only(*document).pendingOp, AnnotationPendingOp::create);
        EXPECT_EQ(document->annotations().size(), alreadyKnown ? 1u : 2u);
        if (!alreadyKnown) {
            EXPECT_EQ(document->annotations()[1].serverAnnotationKey, "KD");
            EXPECT_NE(document->annotations()[1].id, "a");
            EXPECT_EQ(document->changeLog()[1].action, AnnotationHistoryAction::syncedFromRemote);
        }
    }
    // Not in conflict: nothing.
    auto document = documentWith({pending("a", "K", AnnotationPendingOp::update)});
    const auto revision = document->revision();
    settle(*document, true, "a");
    settle(*document, false, "a");
    settle(*document, true, "nobody");
    EXPECT_EQ(document->revision(), revision);
}

TEST_F(AnnotationConflictTest, KeepingTheRemoteSide) {
    {
        auto document = documentWith({pending("a", "K", AnnotationPendingOp::update), pending("b", "K2", {})});
        document->applyRemotePull({remote("K2", at(0))});
        const TextAnnotation local = only(*document);
        settle(*document, false, "a");
        EXPECT_TRUE(only(*document).tombstonedAt);
        EXPECT_EQ(only(*document).pendingOp, AnnotationPendingOp::none);
        EXPECT_EQ(only(*document).conflictKind, std::nullopt);
        EXPECT_TRUE(document->suppressedRemoteIDs().contains("K"));
        EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::conflictKeptRemote);
        EXPECT_EQ(document->changeLog().front().before, local);
    }
    {
        auto document = documentWith({pending("a", "K", AnnotationPendingOp::update)});
        document->applyRemotePull({remote("K", at(5))});
        settle(*document, false, "a");
        EXPECT_EQ(only(*document).text, "remote");
        EXPECT_EQ(only(*document).id, "a");
        EXPECT_EQ(only(*document).pendingOp, AnnotationPendingOp::none);
        EXPECT_TRUE(document->conflictRemotes().empty());
    }
}

TEST_F(AnnotationConflictTest, RestoringInPlaceKeepsTheCommentAndIsUndoable) {
    TextAnnotation a = pending("a", "K", AnnotationPendingOp::none);
    a.comment = "kept";
    auto document = documentWith({a});
    document->setColor("a", std::nullopt, 1, 2, 3);
    document->setComment("a", std::nullopt, std::string("newer comment"));
    drain();
    document->markPushed("a", std::nullopt, at(900));
    const std::string colourEntry = document->changeLog()[1].id;
    clock->advance(std::chrono::seconds(30));

    bool done = false;
    const auto restored = document->restoreFromHistory(colourEntry, [&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    ASSERT_TRUE(restored);
    EXPECT_EQ(only(*document), *restored);
    EXPECT_EQ(restored->color, a.color);
    EXPECT_EQ(restored->comment, "newer comment");
    EXPECT_EQ(restored->lastModified, clock->now());
    EXPECT_EQ(restored->pendingOp, AnnotationPendingOp::update);
    EXPECT_EQ(document->changeLog().front().action, AnnotationHistoryAction::restored);

    bool undone = false;
    document->undo([&] { undone = true; });
    drain();
    EXPECT_TRUE(undone);
    EXPECT_EQ(only(*document).color, (TextAnnotation::RGBColor{1, 2, 3}));

    const auto revision = document->revision();
    EXPECT_FALSE(document->restoreFromHistory("no such entry"));
    const std::string created = [&] {
        document->insertAnnotation(annotation("c"), true, true);
        drain();
        return document->changeLog().front().id;
    }();
    EXPECT_FALSE(document->restoreFromHistory(created)) << "a created entry holds no previous version";
    EXPECT_EQ(document->revision(), revision + 1) << "only the insertion";
}

TEST_F(AnnotationConflictTest, RestoringADeletedAnnotationAppendsANewCopy) {
    for (const bool library : {true, false}) {
        SCOPED_TRACE(library ? "library paper" : "local paper");
        auto document = documentWith({pending("a", "K", AnnotationPendingOp::none)}, library);
        document->removeAnnotation("a");
        const std::string deletedEntry = document->changeLog().front().id;
        const auto restored = document->restoreFromHistory(deletedEntry);
        drain();
        ASSERT_TRUE(restored);
        ASSERT_EQ(document->annotations().size(), 2u);
        EXPECT_TRUE(document->annotations()[0].tombstonedAt) << "the tombstone stays";
        EXPECT_EQ(document->annotations()[1], *restored);
        EXPECT_NE(restored->id, "a");
        EXPECT_EQ(restored->serverAnnotationKey, std::nullopt);
        EXPECT_EQ(restored->ackedRemoteModified, std::nullopt);
        EXPECT_FALSE(restored->tombstonedAt);
        EXPECT_EQ(restored->pendingOp, library ? AnnotationPendingOp::create : AnnotationPendingOp::none);
        EXPECT_EQ(restored->createdAt, at(0));
        EXPECT_EQ(document->undoStack().back(), AnnotationEdit::inserted(*restored));
    }
}

}  // namespace
}  // namespace quillar::test
