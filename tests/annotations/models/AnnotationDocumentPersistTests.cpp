// Writing an annotation document: the write guard against the stored sidecar, the holds that stop writes, sample
// papers, the persist error, the mirror names, the library index and the hand-over to the cloud backup.
#include "tests/annotations/models/AnnotationDocumentWorld.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;
using Kind = QuillarIntegrityHold::Kind;

TEST_F(AnnotationDocumentTest, TheWriteGuardJudgesTotalsAgainstTheStoredSidecar) {
    struct Case {
        const char* name;
        int shown;                            // annotations the document holds
        std::optional<int> storedTotal;       // none: the stored sidecar does not decode
        int storedTombstones;
        std::optional<std::string> refusal;   // the hold's reason code
    };
    const Case cases[] = {
        {"10 to 4 drops more than half", 4, 10, 0, "sudden_drop"},
        {"10 to 5 is exactly half", 5, 10, 0, std::nullopt},
        {"3 to 1 stores too few to judge", 1, 3, 0, std::nullopt},
        {"2 (1 live) to 0", 0, 2, 1, "empty_overwrite"},
        {"nothing stored, nothing shown", 0, 0, 0, std::nullopt},
        {"unreadable stored file", 3, std::nullopt, 0, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuillarDataProtectionCenter::shared().resetForTesting();
        fs::remove_all(folders.root() / "papers");
        fs::remove_all(root() / "annotations-by-doc");
        indexed.clear();
        if (c.shown > 0) write(besidePDF(), file("F", annotations(c.shown)));
        auto document = makeDocument("F", paperPDF());
        load(*document);
        ASSERT_EQ(document->annotations().size(), std::size_t(c.shown));

        std::string stored;
        if (c.storedTotal) {
            AnnotationDocumentFile f = file("F", annotations(*c.storedTotal, "s"));
            for (int i = 0; i < c.storedTombstones; ++i) {
                f.annotations[i].tombstonedAt = at(1);
                f.annotations[i].pendingOp = AnnotationPendingOp::delete_;
            }
            stored = AnnotationSidecarCoder::encode(f);
        } else {
            stored = "{ damaged";
        }
        if (c.storedTotal != 0) writeBytes(besidePDF(), stored);
        std::optional<WriteRefusal> assessed;
        bool judged = false;
        document->assessWrite(document->makePersistSnapshot(), [&](std::optional<WriteRefusal> r) {
            assessed = r;
            judged = true;
        });
        drain();
        ASSERT_TRUE(judged);
        EXPECT_EQ(assessed.has_value(), c.refusal.has_value());
        if (!c.storedTotal) writeBytes(besidePDF(), stored);  // the guard moved the damaged file aside

        const auto written = persist(*document);
        if (c.refusal) {
            EXPECT_EQ(written, false);
            ASSERT_EQ(holds().size(), 1u);
            EXPECT_EQ(holds()[0].kind, Kind::writeRefused);
            EXPECT_EQ(holds()[0].reasonCode, *c.refusal);
            EXPECT_EQ(document->lastPersistError(), holds()[0].localizedReason());
            EXPECT_TRUE(indexed.empty());
            if (c.storedTotal) EXPECT_EQ(platform::readFile(besidePDF()), stored) << "the stored file is kept";
        } else {
            EXPECT_EQ(written, true);
            EXPECT_TRUE(holds().empty());
            EXPECT_EQ(read(besidePDF()).annotations.size(), std::size_t(c.shown));
            EXPECT_EQ(indexed.size(), 1u);
        }
    }
}

TEST_F(AnnotationDocumentTest, APersistWritesTheSidecarItsMirrorTheIndexAndTheBackupLedger) {
    AnnotationDocumentFile stored = file("F", annotations(3));
    stored.annotations[2].tombstonedAt = at(3);
    stored.annotations[2].pendingOp = AnnotationPendingOp::delete_;
    stored.suppressedRemoteAnnotationIDs = {"b", "a"};
    write(besidePDF(), stored);
    auto document = makeDocument("F", paperPDF());
    document->setKeys(std::string("  \t"), std::string("AB/CD"));
    load(*document);

    EXPECT_EQ(persist(*document), true);
    const auto written = read(besidePDF());
    EXPECT_EQ(written.annotations, stored.annotations);
    EXPECT_EQ(written.updatedAt, clock->now());
    EXPECT_EQ(written.suppressedRemoteAnnotationIDs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(read(mirror("AB_CD")), written);
    ASSERT_EQ(indexed.size(), 1u);
    EXPECT_EQ(indexed[0].first, "F");
    EXPECT_EQ(indexed[0].second.size(), 3u) << "the index is handed the tombstones too";

    const auto ledger = QuillarCloudPendingBackupLedger::load();
    ASSERT_TRUE(ledger.contains("AB/CD"));
    EXPECT_EQ(ledger.at("AB/CD").fileId, "F");
    EXPECT_EQ(ledger.at("AB/CD").updatedAt, clock->now());

    // The encode runs off the main thread and leaves one pending payload with the live count.
    auto& controller = CloudKitBackupController::shared();
    ASSERT_TRUE(controller.annotationEncodeTask());
    EXPECT_FALSE(controller.annotationEncodeTask()->isFinished());
    while (encodes.runOne()) queue->runPending();
    EXPECT_TRUE(controller.annotationEncodeTask()->isFinished());
    ASSERT_TRUE(controller.pendingAnnotationPayloads().contains("AB/CD"));
    const auto& payload = controller.pendingAnnotationPayloads().at("AB/CD");
    EXPECT_EQ(payload.fileId, "F");
    EXPECT_EQ(payload.annotationCount, 2);
    EXPECT_EQ(payload.jsonData, platform::readFile(besidePDF()));

    // Without keys the backup id is "local-" and the file id.
    document->setKeys(std::string(" "), std::nullopt);
    EXPECT_EQ(document->cloudBackupDocumentId(), "local-F");
    EXPECT_EQ(persist(*document), true);
    EXPECT_TRUE(fs::exists(mirror("local-F")));
}

TEST_F(AnnotationDocumentTest, EncodesOfSeveralWritesRunOneAfterAnother) {
    write(besidePDF(), file("F", annotations(1)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    ASSERT_EQ(persist(*document), true);
    auto first = CloudKitBackupController::shared().annotationEncodeTask();
    clock->advance(std::chrono::seconds(5));
    ASSERT_EQ(persist(*document), true);
    auto second = CloudKitBackupController::shared().annotationEncodeTask();
    ASSERT_NE(first, second);
    EXPECT_EQ(encodes.pending(), 1u) << "the second waits for the first";
    encodes.runOne();
    queue->runPending();
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(encodes.pending(), 1u);
    encodes.runOne();
    queue->runPending();
    EXPECT_TRUE(second->isFinished());
    EXPECT_EQ(CloudKitBackupController::shared().pendingAnnotationPayloads().at("local-F").updatedAt, clock->now());
}

TEST_F(AnnotationDocumentTest, HeldSamplesAndHydratingPapersAreNotWritten) {
    write(besidePDF(), file("F", annotations(2)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    const auto before = platform::readFile(besidePDF());

    document->raiseIntegrityHold(IntegrityTrigger::writeRefused(WriteRefusal::unreadable()));
    const auto shown = document->lastPersistError();
    ASSERT_TRUE(shown);
    EXPECT_EQ(persist(*document), false);
    EXPECT_EQ(platform::readFile(besidePDF()), before);
    EXPECT_EQ(document->lastPersistError(), shown) << "a held paper leaves the error as it is";
    document->clearIntegrityHold(std::string("G"));
    EXPECT_EQ(document->lastPersistError(), shown) << "clearing a paper without a hold changes nothing";
    QuillarDataProtectionCenter::shared().resetForTesting();

    auto sample = makeDocument("sample-generated");
    load(*sample);
    EXPECT_EQ(persist(*sample), true);
    EXPECT_FALSE(fs::exists(storeSidecar("sample-generated")));
    EXPECT_FALSE(fs::exists(root() / "annotations-by-doc" / "local-sample-generated.lexomir-annotations"));
    EXPECT_TRUE(indexed.empty());
    EXPECT_TRUE(QuillarCloudPendingBackupLedger::load().empty());
}

TEST_F(AnnotationDocumentTest, AFailedWriteShowsItsErrorUntilTheNextGoodOne) {
    // The PDF's folder is a plain file: the sidecar cannot be written beside it.
    writeBytes(folders.root() / "blocked", "x");
    const fs::path pdf = folders.root() / "blocked" / "paper.pdf";
    auto document = makeDocument("F", pdf);
    load(*document);
    EXPECT_EQ(persist(*document), false);
    ASSERT_TRUE(document->lastPersistError());
    EXPECT_TRUE(holds().empty()) << "a failed write is no hold";
    EXPECT_TRUE(indexed.empty());
    EXPECT_TRUE(QuillarCloudPendingBackupLedger::load().empty());

    fs::remove(folders.root() / "blocked");
    fs::create_directories(folders.root() / "blocked");
    EXPECT_EQ(persist(*document), true);
    EXPECT_FALSE(document->lastPersistError());
}

TEST_F(AnnotationDocumentTest, TheBackupIsOwedUnderTheQuotaBlockAndStoppedOnlyByHoldsThatStopIt) {
    write(besidePDF(), file("F", annotations(1)));
    auto document = makeDocument("F", paperPDF());
    document->setKeys(std::string("K1"), std::nullopt);
    load(*document);
    auto& controller = CloudKitBackupController::shared();

    auto& defaults = platform::Defaults::standard();
    defaults.setBool(CloudKitQuotaBlock::blockedKey, true);
    defaults.setDouble(CloudKitQuotaBlock::lastAttemptAtKey,
                       std::chrono::duration<double>(clock->now().time_since_epoch()).count() - 10);
    EXPECT_EQ(persist(*document), true);
    EXPECT_TRUE(QuillarCloudPendingBackupLedger::load().contains("K1")) << "owed";
    EXPECT_FALSE(controller.annotationEncodeTask()) << "but not encoded";
    defaults.remove(CloudKitQuotaBlock::blockedKey);

    struct Case {
        Kind kind;
        std::string on;
        bool backedUp;
    };
    for (const Case& c : {Case{Kind::remoteDistrusted, "F", true}, Case{Kind::remoteClockSkew, "K1", true},
                          Case{Kind::cloudBreaker, "F", false}, Case{Kind::cloudBreaker, "K1", false}}) {
        SCOPED_TRACE(QuillarIntegrityHold::rawValue(c.kind) + " on " + c.on);
        QuillarDataProtectionCenter::shared().resetForTesting();
        QuillarCloudPendingBackupLedger::clear("K1");
        controller.resetAnnotationBackupsForTesting();
        controller.setAnnotationEncodeExecutor(encodes.executor());
        QuillarIntegrityHold hold;
        hold.kind = c.kind;
        hold.fileId = c.on;
        hold.reasonCode = "test";
        QuillarDataProtectionCenter::shared().raise(hold);
        EXPECT_EQ(persist(*document), true) << "holds of these kinds do not stop the sidecar";
        EXPECT_EQ(QuillarCloudPendingBackupLedger::load().contains("K1"), c.backedUp);
        EXPECT_EQ(bool(controller.annotationEncodeTask()), c.backedUp);
    }
}

TEST_F(AnnotationDocumentTest, TheEncodedFileIsWhatAWriteWouldStore) {
    write(besidePDF(), file("F", annotations(2)));
    auto document = makeDocument("F", paperPDF());
    load(*document);
    const auto encoded = document->encodedDocumentFile();
    EXPECT_EQ(encoded.liveAnnotationCount, 2);
    EXPECT_EQ(encoded.updatedAt, clock->now());
    EXPECT_EQ(AnnotationSidecarCoder::decode(encoded.bytes).annotations, document->annotations());
}

TEST(IntegrityTrigger, HoldsCarryTheirKindsAndReasonCodes) {
    const TimePoint now(std::chrono::seconds(5));
    struct Case {
        IntegrityTrigger trigger;
        Kind kind;
        std::string reason;
        std::optional<std::string> quarantined;
    };
    const Case cases[] = {
        {IntegrityTrigger::storeFailure(std::make_exception_ptr(
             AnnotationStoreError::corrupt("/x/p.lexomir-annotations.corrupt-9", "bad byte"))),
         Kind::loadFailed, "corrupt: bad byte", "p.lexomir-annotations.corrupt-9"},
        {IntegrityTrigger::storeFailure(
             std::make_exception_ptr(AnnotationStoreError::unreadable("/x/p.lexomir-annotations", "denied"))),
         Kind::loadFailed, "unreadable: denied", std::nullopt},
        {IntegrityTrigger::storeFailure(std::make_exception_ptr(std::runtime_error("disk gone"))), Kind::loadFailed,
         "load_failed: disk gone", std::nullopt},
        {IntegrityTrigger::writeRefused(WriteRefusal::emptyOverwrite(1)), Kind::writeRefused, "empty_overwrite",
         std::nullopt},
        {IntegrityTrigger::writeRefused(WriteRefusal::suddenDrop(10, 4)), Kind::writeRefused, "sudden_drop",
         std::nullopt},
        {IntegrityTrigger::remoteDistrusted(RemotePullDistrust::emptyPull(7)), Kind::remoteDistrusted,
         "empty_pull(known: 7)", std::nullopt},
        {IntegrityTrigger::remoteDistrusted(RemotePullDistrust::suddenDrop(10, 3)), Kind::remoteDistrusted,
         "truncated_pull(3/10)", std::nullopt},
        {IntegrityTrigger::remoteClockSkew(), Kind::remoteClockSkew, "future_last_modified", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const auto hold = c.trigger.hold("F", now);
        EXPECT_EQ(hold.kind, c.kind);
        EXPECT_EQ(hold.reasonCode, c.reason);
        EXPECT_EQ(hold.quarantinedPath, c.quarantined);
        EXPECT_EQ(hold.fileId, "F");
        EXPECT_EQ(hold.at, now);
        EXPECT_FALSE(hold.displayTitle);
    }
}

TEST(RemotePullDistrust, TheTrustCheckOfAPull) {
    using Keys = std::set<std::string>;
    EXPECT_FALSE(RemotePullDistrust::assess({}, {}));
    EXPECT_FALSE(RemotePullDistrust::assess({"a", "b"}, {"a", "b", "c"}));
    EXPECT_EQ(RemotePullDistrust::assess({"a", "b"}, {}), RemotePullDistrust::emptyPull(2));
    EXPECT_FALSE(RemotePullDistrust::assess({"a", "b"}, {"a"})) << "fewer than three acknowledged";
    EXPECT_EQ(RemotePullDistrust::assess({"a", "b", "c"}, {"a"}), RemotePullDistrust::suddenDrop(3, 1));
    EXPECT_FALSE(RemotePullDistrust::assess({"a", "b", "c", "d"}, {"a", "b"})) << "exactly half missing";
    Keys known;
    for (int i = 0; i < 10; ++i) known.insert("k" + std::to_string(i));
    EXPECT_EQ(RemotePullDistrust::assess(known, {"k0", "k1", "k2", "x"})->reasonCode(), "truncated_pull(3/10)");
}

}  // namespace
}  // namespace quillar::test
