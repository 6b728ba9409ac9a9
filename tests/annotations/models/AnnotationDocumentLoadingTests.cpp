// The annotation document's life: re-pointing, loading with the adoption of a by-document mirror, what a load
// applies, failures, a load overtaken by a rebind, a restore while open, the library item key and the revision.
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/zozudu/ProfileNameProvider.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"
#include "tests/support/SignalCounter.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;

TEST_F(AnnotationDocumentTest, RebindEmptiesTheDocumentUntilTheNextLoad) {
    write(besidePDF(), file("F", annotations(2)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    ASSERT_EQ(document->annotations().size(), 2u);
    ASSERT_FALSE(document->isHydrating());
    int flagCalls = 0;
    document->setOnHistoryFlagsChanged([&] { ++flagCalls; });
    SignalCounter undoFlag(document.get(), &AnnotationDocument::canUndoChanged);
    const auto revision = document->revision();

    document->rebind("G", paperPDF("other"), std::string("  K1 \n"), std::string(" "));
    EXPECT_TRUE(document->isHydrating());
    EXPECT_TRUE(document->annotations().empty());
    EXPECT_EQ(document->fileId(), "G");
    EXPECT_EQ(document->zozuduItemKey(), "K1") << "keys are stored trimmed";
    EXPECT_FALSE(document->ownBackupKey()) << "and never empty";
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_EQ(flagCalls, 1);
    EXPECT_EQ(undoFlag.count(), 1) << "published even when unchanged";
    EXPECT_EQ(persist(*document), false) << "nothing is written while hydrating";
    EXPECT_FALSE(fs::exists(besidePDF("other")));

    load(*document);
    EXPECT_FALSE(document->isHydrating());
}

TEST_F(AnnotationDocumentTest, APaperWithoutAnnotationsAdoptsTheMirrorOfItsBackupId) {
    // The own backup key "ab/cd" names the mirror "ab_cd"; the mirror was written before the paper had a file id.
    AnnotationDocumentFile stored = file("", annotations(2));
    write(mirror("ab_cd"), stored);
    auto document = makeDocument("F", paperPDF());
    document->setKeys(std::nullopt, std::string("ab/cd"));
    load(*document);

    ASSERT_EQ(document->annotations().size(), 2u);
    ASSERT_TRUE(fs::exists(besidePDF()));
    const auto adopted = read(besidePDF());
    EXPECT_EQ(adopted.fileId, "F");
    EXPECT_EQ(adopted.annotations, stored.annotations);
    EXPECT_EQ(adopted.updatedAt, stored.updatedAt) << "the adopted file keeps its other fields";
    EXPECT_TRUE(fs::exists(mirror("ab_cd"))) << "the by-doc file stays";
    EXPECT_TRUE(holds().empty());
}

TEST_F(AnnotationDocumentTest, TheMirrorCandidateFollowsTheBackupIdRule) {
    struct Case {
        std::optional<std::string> itemKey;
        std::string mirrorName;
    };
    for (const Case& c : {Case{std::string("K1"), "K1"}, Case{std::nullopt, "local-F"}}) {
        SCOPED_TRACE(c.mirrorName);
        fs::remove_all(root() / "annotations-by-doc");
        fs::remove(besidePDF());
        write(mirror(c.mirrorName), file("F", annotations(1)));
        auto document = makeDocument("F", paperPDF());
        document->setKeys(c.itemKey, std::nullopt);
        load(*document);
        EXPECT_EQ(document->annotations().size(), 1u);
        EXPECT_TRUE(fs::exists(besidePDF()));
    }
}

TEST_F(AnnotationDocumentTest, AMirrorOfAnotherPDFOrBesideOwnAnnotationsIsNotAdopted) {
    // Two PDFs of one library item share its mirror: the second must not take the first one's annotations.
    write(mirror("K1"), file("OTHER", annotations(3, "o")));
    auto second = makeDocument("F", paperPDF());
    second->setKeys(std::string("K1"), std::nullopt);
    load(*second);
    EXPECT_TRUE(second->annotations().empty());
    EXPECT_FALSE(fs::exists(besidePDF())) << "nothing adopted, nothing written";

    // A paper with annotations of its own never looks at the mirror.
    write(besidePDF(), file("F", annotations(1, "own")));
    write(mirror("K1"), file("F", annotations(3, "m")));
    load(*second);
    ASSERT_EQ(second->annotations().size(), 1u);
    EXPECT_EQ(second->annotations()[0].id, "own0");
}

TEST_F(AnnotationDocumentTest, LoadShowsTheLogNewestFirstAndBackfillsAcknowledgements) {
    AnnotationDocumentFile stored = file("F", annotations(3));
    stored.annotations[0].serverAnnotationKey = "R0";
    stored.annotations[0].lastModified = at(42);
    stored.annotations[1].serverAnnotationKey = "R1";
    stored.annotations[1].pendingOp = AnnotationPendingOp::update;
    for (int i = 0; i < 3; ++i) {
        AnnotationHistoryEntry entry;
        entry.id = "e" + std::to_string(i);
        entry.at = at(10 * i);  // oldest first on disk
        entry.annotationId = "a0";
        entry.actorDisplayName = "me";
        stored.changeLog.push_back(entry);
    }
    stored.changeLog.push_back(stored.changeLog[1]);
    stored.changeLog.back().id = "e1-twin";  // equal times keep their stored order
    stored.suppressedRemoteAnnotationIDs = {"b", "a"};
    write(besidePDF(), stored);

    auto document = makeDocument("F", paperPDF());
    load(*document);
    std::vector<std::string> order;
    for (const auto& entry : document->changeLog()) order.push_back(entry.id);
    EXPECT_EQ(order, (std::vector<std::string>{"e2", "e1", "e1-twin", "e0"}));
    EXPECT_EQ(document->annotations()[0].ackedRemoteModified, at(42));
    EXPECT_FALSE(document->annotations()[1].ackedRemoteModified) << "a pending update keeps none";
    EXPECT_FALSE(document->annotations()[2].ackedRemoteModified) << "no remote key";
    EXPECT_EQ(document->suppressedRemoteIDs(), (std::set<std::string>{"a", "b"}));
}

TEST_F(AnnotationDocumentTest, AFailedLoadLeavesAnEmptyDocumentUnderAHold) {
    write(besidePDF(), file("F", annotations(2)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    ASSERT_EQ(document->annotations().size(), 2u);

    writeBytes(besidePDF(), "{ not json");  // and no previous generation to fall back on
    document->rebind("F", paperPDF(), std::nullopt, std::nullopt);
    load(*document);
    EXPECT_TRUE(document->annotations().empty());
    EXPECT_FALSE(document->isHydrating());
    ASSERT_EQ(holds().size(), 1u);
    const auto hold = holds()[0];
    EXPECT_EQ(hold.kind, QuillarIntegrityHold::Kind::loadFailed);
    EXPECT_EQ(hold.fileId, "F");
    EXPECT_TRUE(hold.reasonCode.starts_with("corrupt: ")) << hold.reasonCode;
    ASSERT_TRUE(hold.quarantinedPath);
    EXPECT_TRUE(hold.quarantinedPath->starts_with("paper.lexomir-annotations.corrupt-")) << *hold.quarantinedPath;
    EXPECT_FALSE(hold.displayTitle);
    EXPECT_EQ(document->lastPersistError(), hold.localizedReason());
    EXPECT_EQ(persist(*document), false) << "a held paper is not written";

    // A good load lifts the hold and clears the error.
    write(besidePDF(), file("F", annotations(1)));
    load(*document);
    EXPECT_TRUE(holds().empty());
    EXPECT_FALSE(document->lastPersistError());
    EXPECT_EQ(document->annotations().size(), 1u);
}

TEST_F(AnnotationDocumentTest, AnUnreadableMirrorFailsTheLoadWithoutWritingTheOwnSidecar) {
    writeBytes(mirror("K1"), "garbage");
    auto document = makeDocument("F", paperPDF());
    document->setKeys(std::string("K1"), std::nullopt);
    load(*document);
    EXPECT_TRUE(document->annotations().empty());
    ASSERT_EQ(holds().size(), 1u);
    EXPECT_EQ(holds()[0].kind, QuillarIntegrityHold::Kind::loadFailed);
    EXPECT_TRUE(holds()[0].reasonCode.starts_with("corrupt: "));
    EXPECT_FALSE(fs::exists(besidePDF()));
}

TEST_F(AnnotationDocumentTest, ALoadOvertakenByARebindLeavesTheNewPaperEmpty) {
    write(besidePDF(), file("F", annotations(2)));
    auto document = makeDocument("F", paperPDF());
    bool done = false;
    document->load([&] { done = true; });
    document->rebind("G", paperPDF("other"), std::nullopt, std::nullopt);
    const auto revision = document->revision();
    drain();
    EXPECT_TRUE(done);
    EXPECT_TRUE(document->annotations().empty());
    EXPECT_TRUE(document->isHydrating()) << "still waiting for the new paper's load";
    EXPECT_EQ(document->revision(), revision);

    // Rebinding to the same paper also moves the generation on.
    document->load();
    document->rebind("G", paperPDF("other"), std::nullopt, std::nullopt);
    write(besidePDF("other"), file("G", annotations(1, "g")));
    load(*document);
    ASSERT_EQ(document->annotations().size(), 1u);
    EXPECT_EQ(document->annotations()[0].id, "g0");
    EXPECT_EQ(persist(*document), true);
    EXPECT_EQ(read(besidePDF()).annotations.size(), 2u) << "the first paper's sidecar is untouched";
}

TEST_F(AnnotationDocumentTest, ARestoreOfTheOpenPaperReloadsIt) {
    write(besidePDF(), file("F", annotations(1)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    write(besidePDF(), file("F", annotations(4)));  // what a restore leaves

    NotificationCenter::defaultCenter().post(AnnotationStore::didRestoreSidecarNotification, {},
                                             {{"fileId", std::any(std::string("OTHER"))}});
    drain();
    EXPECT_EQ(document->annotations().size(), 1u) << "another paper's restore";
    NotificationCenter::defaultCenter().post(AnnotationStore::didRestoreSidecarNotification, {},
                                             {{"fileId", std::any(std::string("F"))}});
    drain();
    EXPECT_EQ(document->annotations().size(), 4u);
}

TEST_F(AnnotationDocumentTest, TheLibraryItemKeyMarksUnsyncedAnnotationsOnlyWhenThePaperBecomesAnItem) {
    AnnotationDocumentFile stored = file("F", annotations(4));
    stored.annotations[1].serverAnnotationKey = "R1";
    stored.annotations[2].tombstonedAt = at(5);
    stored.annotations[3].pendingOp = AnnotationPendingOp::conflict;
    write(besidePDF(), stored);
    auto document = makeDocument("F", paperPDF());
    document->setKeys(std::nullopt, std::string("OWN"));
    load(*document);
    auto revision = document->revision();

    document->setLibraryItemKey(std::string("  "));
    drain();
    EXPECT_FALSE(document->zozuduItemKey());
    EXPECT_FALSE(document->ownBackupKey());
    EXPECT_EQ(document->revision(), revision);
    EXPECT_FALSE(document->hasPendingPushes());

    document->setLibraryItemKey(std::string(" XYZ "));
    drain();
    EXPECT_EQ(document->zozuduItemKey(), "XYZ");
    EXPECT_EQ(document->revision(), revision + 1);
    std::vector<AnnotationPendingOp> ops;
    for (const auto& a : read(besidePDF()).annotations) ops.push_back(a.pendingOp);
    EXPECT_EQ(ops, (std::vector<AnnotationPendingOp>{AnnotationPendingOp::create, AnnotationPendingOp::none,
                                                     AnnotationPendingOp::none, AnnotationPendingOp::conflict}))
        << "persisted";
    EXPECT_TRUE(document->hasPendingPushes());
    EXPECT_EQ(document->conflictedAnnotations().size(), 1u);

    revision = document->revision();
    const auto written = fs::last_write_time(besidePDF());
    document->setLibraryItemKey(std::string("ABC"));
    drain();
    EXPECT_EQ(document->zozuduItemKey(), "ABC");
    EXPECT_EQ(document->revision(), revision) << "a key replacing a key marks nothing";
    EXPECT_EQ(fs::last_write_time(besidePDF()), written);
}

class NamedProfiles final : public ProfileNameProvider {
public:
    std::pair<std::string, std::string> profileName(const std::string& id) override { return {id, "Name " + id}; }
};

TEST_F(AnnotationDocumentTest, AuthorNamesComeFromTheProfileDirectory) {
    AnnotationDocumentFile stored = file("F", annotations(2));
    stored.annotations[0].authorProfileId = "P1";
    AnnotationHistoryEntry entry;
    entry.id = "e";
    entry.at = at(1);
    entry.annotationId = "a0";
    entry.actorProfileId = "P2";
    entry.actorDisplayName = "old";
    stored.changeLog = {entry};
    write(besidePDF(), stored);

    auto profiles = std::make_shared<ProfileDirectory>(folders.root() / "names.json");
    auto document = makeDocument("F", paperPDF());
    document->setProfiles(profiles, std::make_shared<NamedProfiles>());
    load(*document);
    EXPECT_FALSE(document->annotations()[0].authorDisplayName) << "no name known yet";

    const auto revision = document->revision();
    bool done = false;
    document->refreshAuthorNames([&] { done = true; });
    drain();
    EXPECT_TRUE(done);
    EXPECT_EQ(document->annotations()[0].authorDisplayName, "Name P1");
    EXPECT_EQ(document->changeLog()[0].actorDisplayName, "Name P2");
    EXPECT_EQ(document->revision(), revision + 1);
    EXPECT_EQ(read(besidePDF()).annotations[0].authorDisplayName, "Name P1") << "persisted";
}

TEST_F(AnnotationDocumentTest, TheRevisionWraps) {
    auto document = makeDocument("F", paperPDF());
    document->setRevisionForTesting(std::numeric_limits<std::uint64_t>::max());
    load(*document);
    EXPECT_EQ(document->revision(), 0u);
}

}  // namespace
}  // namespace quillar::test
