// Merging remote pulls into a paper's annotations: one table of scenarios, each a document, a pull and what the
// merge must make of them.
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

using Kind = QuillarIntegrityHold::Kind;

class AnnotationRemotePullTest : public AnnotationDocumentTest {
protected:
    std::unique_ptr<AnnotationDocument> documentWith(std::vector<TextAnnotation> list,
                                                     std::vector<std::string> suppressed = {}) {
        AnnotationDocumentFile f = file("F", std::move(list));
        f.suppressedRemoteAnnotationIDs = std::move(suppressed);
        write(besidePDF(), f);
        auto document = makeDocument("F", paperPDF());
        document->setKeys("ITEM", std::nullopt);
        load(*document);
        return document;
    }
    // An annotation pushed and acknowledged at at(0) under the remote key.
    static TextAnnotation acked(const std::string& id, const std::string& key,
                                AnnotationPendingOp op = AnnotationPendingOp::none) {
        TextAnnotation a = annotation(id);
        a.serverAnnotationKey = key;
        a.ackedRemoteModified = at(0);
        a.pendingOp = op;
        return a;
    }
    // The remote copy of annotation(...)'s place, a highlight modified at the given time.
    static RemoteAnnotationDTO remote(const std::string& key, std::optional<TimePoint> modified = at(0),
                                      std::optional<std::string> type = "highlight") {
        RemoteAnnotationDTO r;
        r.id = key;
        r.type = std::move(type);
        r.positions = {{{10, 100}, {50, 90}, 1}};
        r.text = "remote text of " + key;
        r.lastModified = modified;
        return r;
    }
    static const TextAnnotation* find(const AnnotationDocument& document, const std::string& id) {
        for (const auto& a : document.annotations())
            if (a.id == id) return &a;
        return nullptr;
    }
    static bool hasHold(Kind kind) {
        for (const auto& hold : holds())
            if (hold.kind == kind && hold.fileId == "F") return true;
        return false;
    }
};

TEST_F(AnnotationRemotePullTest, PullScenarios) {
    const auto ms = [](int n) { return std::chrono::milliseconds(n); };
    TextAnnotation tombstone = acked("t", "KT");
    tombstone.tombstonedAt = at(1);
    TextAnnotation unpushed = annotation("new");
    unpushed.pendingOp = AnnotationPendingOp::create;
    TextAnnotation deletedLocally = annotation("gone");
    deletedLocally.tombstonedAt = at(1);
    deletedLocally.pendingOp = AnnotationPendingOp::none;
    TextAnnotation note = acked("n", "KN");
    note.kind = AnnotationKind::stickyNote;
    note.positions = {AnnotationPosition{{50, 60}, {50, 60}, 3}};
    note.text = "body";
    RemoteAnnotationDTO noteEcho = remote("KN", at(10), "note");
    noteEcho.positions = {{{39, 71}, {61, 49}, 3}};
    noteEcho.text = "body";
    noteEcho.color = RemoteAnnotationDTO::Color{0, 0, 0};
    RemoteAnnotationDTO first = remote("KD", at(0));
    RemoteAnnotationDTO second = remote("KD", at(0));
    second.text = "second";

    struct Case {
        const char* name;
        std::vector<TextAnnotation> local;
        std::vector<std::string> suppressed;
        std::vector<RemoteAnnotationDTO> pull;
        RemotePullOutcome outcome;
        std::function<void(const AnnotationDocument&)> check;
    };
    const std::vector<Case> cases = {
        {"times as acknowledged: nothing", {acked("a", "K1"), acked("b", "K2")}, {},
         {remote("K1"), remote("K2")}, {}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations(), (std::vector{acked("a", "K1"), acked("b", "K2")}));
             EXPECT_TRUE(d.changeLog().empty());
         }},
        {"0.5 s later is no change", {acked("a", "K1")}, {}, {remote("K1", at(0) + ms(500))}, {},
         [](const AnnotationDocument& d) { EXPECT_EQ(d.annotations()[0].text, "text of a"); }},
        {"1 s later replaces", {acked("a", "K1")}, {}, {remote("K1", at(1))}, {1, 0, {}, false},
         [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].text, "remote text of K1");
             EXPECT_EQ(d.annotations()[0].id, "a");
             EXPECT_EQ(d.annotations()[0].ackedRemoteModified, at(1));
             EXPECT_EQ(d.changeLog().front().action, AnnotationHistoryAction::syncedFromRemote);
             EXPECT_EQ(d.changeLog().front().before, acked("a", "K1"));
         }},
        {"update with a remote change: edited conflict", {acked("a", "K1", AnnotationPendingOp::update)}, {},
         {remote("K1", at(5))}, {0, 1, {}, false}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].pendingOp, AnnotationPendingOp::conflict);
             EXPECT_EQ(d.annotations()[0].conflictKind, AnnotationConflictKind::edited);
             EXPECT_EQ(d.conflictRemote("a"), remote("K1", at(5)));
         }},
        {"update without a remote change stays", {acked("a", "K1", AnnotationPendingOp::update)}, {},
         {remote("K1")}, {}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].pendingOp, AnnotationPendingOp::update);
         }},
        {"1 of 2 missing: deleted", {acked("a", "K1"), acked("b", "K2")}, {}, {remote("K1")}, {1, 0, {}, false},
         [](const AnnotationDocument& d) {
             EXPECT_TRUE(d.annotations()[1].tombstonedAt);
             EXPECT_EQ(d.annotations()[1].pendingOp, AnnotationPendingOp::none);
             EXPECT_TRUE(d.suppressedRemoteIDs().contains("K2"));
             EXPECT_EQ(d.changeLog().front().action, AnnotationHistoryAction::deleted);
             EXPECT_EQ(d.changeLog().front().before, acked("b", "K2"));
         }},
        {"missing with local changes: remoteDeleted conflict",
         {acked("a", "K1"), acked("b", "K2", AnnotationPendingOp::update)}, {}, {remote("K1")}, {0, 1, {}, false},
         [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[1].conflictKind, AnnotationConflictKind::remoteDeleted);
             EXPECT_FALSE(d.annotations()[1].tombstonedAt);
         }},
        {"3 of 4 missing: distrusted, nothing deleted",
         {acked("a", "K1"), acked("b", "K2"), acked("c", "K3"), acked("d", "K4")}, {}, {remote("K1")},
         {0, 0, RemotePullDistrust::suddenDrop(4, 1), false}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.liveAnnotations().size(), 4u);
         }},
        {"empty pull: distrusted, nothing deleted", {acked("a", "K1")}, {}, {},
         {0, 0, RemotePullDistrust::emptyPull(1), false},
         [](const AnnotationDocument& d) { EXPECT_EQ(d.liveAnnotations().size(), 1u); }},
        {"suppressed key is not created", {}, {"KX"}, {remote("KX")}, {},
         [](const AnnotationDocument& d) { EXPECT_TRUE(d.annotations().empty()); }},
        {"tombstone listed again comes back", {tombstone}, {"KT"}, {remote("KT")}, {1, 0, {}, false},
         [](const AnnotationDocument& d) {
             EXPECT_FALSE(d.annotations()[0].tombstonedAt);
             EXPECT_EQ(d.annotations()[0].text, "remote text of KT");
             EXPECT_FALSE(d.suppressedRemoteIDs().contains("KT"));
         }},
        {"unpushed highlight and a remote one at its place: duplicate", {unpushed}, {}, {remote("KN2")},
         {0, 1, {}, false}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].conflictKind, AnnotationConflictKind::duplicate);
             EXPECT_EQ(d.annotations().size(), 1u);
         }},
        {"untyped record matches the unpushed highlight", {unpushed}, {}, {remote("KN2", at(0), std::nullopt)},
         {0, 1, {}, false}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].conflictKind, AnnotationConflictKind::duplicate);
         }},
        {"an underline at its place is new", {unpushed}, {}, {remote("KU", at(0), "underline")}, {1, 0, {}, false},
         [](const AnnotationDocument& d) {
             ASSERT_EQ(d.annotations().size(), 2u);
             EXPECT_EQ(d.annotations()[0].pendingOp, AnnotationPendingOp::create);
             EXPECT_EQ(d.annotations()[1].kind, AnnotationKind::underline);
             EXPECT_EQ(d.annotations()[1].serverAnnotationKey, "KU");
             EXPECT_EQ(d.annotations()[1].id.size(), 36u);
         }},
        {"late echo of a local deletion adopts the key", {deletedLocally}, {}, {remote("KE")}, {},
         [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].serverAnnotationKey, "KE");
             EXPECT_EQ(d.annotations()[0].pendingOp, AnnotationPendingOp::delete_);
             EXPECT_TRUE(d.suppressedRemoteIDs().contains("KE"));
             EXPECT_TRUE(d.changeLog().empty());
         }},
        {"sticky note echo is only acknowledged", {note}, {}, {noteEcho}, {}, [note](const AnnotationDocument& d) {
             TextAnnotation expected = note;
             expected.ackedRemoteModified = at(10);
             EXPECT_EQ(d.annotations()[0], expected);
         }},
        {"a new record ten minutes ahead", {}, {}, {remote("KF", at(1000) + std::chrono::minutes(10))},
         {1, 0, {}, true}, [](const AnnotationDocument& d) {
             EXPECT_EQ(d.annotations()[0].lastModified, at(1000));
             EXPECT_EQ(d.annotations()[0].createdAt, at(1000));
         }},
        {"two records of one key: the first", {}, {}, {first, second}, {1, 0, {}, false},
         [](const AnnotationDocument& d) {
             ASSERT_EQ(d.annotations().size(), 1u);
             EXPECT_EQ(d.annotations()[0].text, "remote text of KD");
         }},
        {"records without id are ignored", {}, {}, {[] {
             RemoteAnnotationDTO r = remote("x");
             r.id = std::nullopt;
             return r;
         }()},
         {}, [](const AnnotationDocument& d) { EXPECT_TRUE(d.annotations().empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuillarDataProtectionCenter::shared().resetForTesting();
        auto document = documentWith(c.local, c.suppressed);
        const auto revision = document->revision();
        const RemotePullOutcome outcome = document->applyRemotePull(c.pull);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(document->revision(), revision + 1);
        EXPECT_EQ(hasHold(Kind::remoteDistrusted), c.outcome.distrust.has_value());
        EXPECT_EQ(hasHold(Kind::remoteClockSkew), c.outcome.clockSkew);
        EXPECT_EQ(storeWork.pending(), 0u) << "the caller persists";
        c.check(*document);
    }
}

TEST_F(AnnotationRemotePullTest, AFutureRecordPulledTwiceIsTakenOnceAndStillWarns) {
    auto document = documentWith({acked("a", "K1")});
    const RemoteAnnotationDTO future = remote("K1", clock->now() + std::chrono::hours(1));
    EXPECT_EQ(document->applyRemotePull({future}), (RemotePullOutcome{1, 0, {}, true}));
    EXPECT_EQ(document->annotations()[0].ackedRemoteModified, future.lastModified);
    EXPECT_EQ(document->annotations()[0].lastModified, clock->now());
    const auto annotations = document->annotations();
    const auto log = document->changeLog();
    const auto revision = document->revision();

    QuillarDataProtectionCenter::shared().resetForTesting();
    clock->advance(std::chrono::minutes(1));
    EXPECT_EQ(document->applyRemotePull({future}), (RemotePullOutcome{0, 0, {}, true}));
    EXPECT_EQ(document->annotations(), annotations);
    EXPECT_EQ(document->changeLog(), log);
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_TRUE(hasHold(Kind::remoteClockSkew));
}

TEST_F(AnnotationRemotePullTest, ACachedStructureAnchorsWhatThePullBroughtLater) {
    auto document = documentWith({});
    DocumentAST structure;
    structure.fileId = "F";
    structures["F"] = structure;
    document->applyRemotePull({remote("K1")});
    EXPECT_GT(queue->runPending(), 0) << "the re-anchoring is posted, not run inside the merge";
}

}  // namespace
}  // namespace quillar::test
