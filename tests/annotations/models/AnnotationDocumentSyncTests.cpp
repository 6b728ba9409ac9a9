// What the sync engine reports back to a document after pushing, and the pending and live views of its annotations.
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

class AnnotationSyncBookkeepingTest : public AnnotationDocumentTest {
protected:
    std::unique_ptr<AnnotationDocument> documentWith(std::vector<TextAnnotation> list) {
        write(besidePDF(), file("F", std::move(list)));
        auto document = makeDocument("F", paperPDF());
        document->setKeys("ITEM", std::nullopt);
        load(*document);
        return document;
    }
    static TextAnnotation with(TextAnnotation a, AnnotationPendingOp op, std::optional<std::string> key = {}) {
        a.pendingOp = op;
        a.serverAnnotationKey = std::move(key);
        return a;
    }
};

TEST_F(AnnotationSyncBookkeepingTest, MarkPushedLimitsTheModificationTimeButAcknowledgesTheServersTime) {
    auto document = documentWith({with(annotation("a"), AnnotationPendingOp::create),
                                  with(annotation("b"), AnnotationPendingOp::update, "KB")});
    const auto revision = document->revision();
    const TimePoint ahead = clock->now() + std::chrono::minutes(10);
    document->markPushed("a", std::string("KA"), ahead);
    const auto& a = document->annotations()[0];
    EXPECT_EQ(a.serverAnnotationKey, "KA");
    EXPECT_EQ(a.pendingOp, AnnotationPendingOp::none);
    EXPECT_EQ(a.lastModified, clock->now());
    EXPECT_EQ(a.ackedRemoteModified, ahead);

    const TimePoint server = clock->now() - std::chrono::seconds(2);
    document->markPushed("b", std::nullopt, server);
    EXPECT_EQ(document->annotations()[1].serverAnnotationKey, "KB") << "kept without a new key";
    EXPECT_EQ(document->annotations()[1].lastModified, server);
    document->markPushed("nobody", std::string("X"), server);
    document->setRemoteId("b", "KB2");
    EXPECT_EQ(document->annotations()[1].serverAnnotationKey, "KB2");
    EXPECT_EQ(document->revision(), revision + 3) << "an unknown id changes nothing";
    EXPECT_EQ(storeWork.pending(), 0u) << "the sync engine persists";
}

TEST_F(AnnotationSyncBookkeepingTest, ConfirmingARemoteDeleteTombstonesAndSuppresses) {
    TextAnnotation pushedTombstone = with(annotation("a"), AnnotationPendingOp::delete_, "KA");
    pushedTombstone.tombstonedAt = at(5);
    auto document = documentWith({pushedTombstone, with(annotation("b"), AnnotationPendingOp::update),
                                  with(annotation("c"), AnnotationPendingOp::conflict, "KC")});
    EXPECT_EQ(document->pendingPushCount(), 2) << "a conflict is not a push";
    document->confirmRemoteDelete("a");
    document->confirmRemoteDelete("b");  // never tombstoned, no remote key
    EXPECT_EQ(document->annotations()[0].tombstonedAt, at(5)) << "kept";
    EXPECT_EQ(document->annotations()[1].tombstonedAt, clock->now());
    EXPECT_EQ(document->suppressedRemoteIDs(), (std::set<std::string>{"KA"}));
    EXPECT_EQ(document->pendingPushCount(), 0);
}

TEST_F(AnnotationSyncBookkeepingTest, LiveAnnotationsKeepConflictsAndDropPendingDeletions) {
    TextAnnotation tombstone = annotation("t");
    tombstone.tombstonedAt = at(1);
    auto document = documentWith({with(annotation("a"), AnnotationPendingOp::conflict, "K"),
                                  with(annotation("d"), AnnotationPendingOp::delete_), tombstone,
                                  annotation("live")});
    std::vector<std::string> ids;
    for (const auto& a : document->liveAnnotations()) ids.push_back(a.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "live"}));
}

}  // namespace
}  // namespace quillar::test
