// Anchors of a document's annotations from a fake structure cache and a fake anchor builder: applied by id after a
// load and after a structure build, dropped while hydrating, and the resolution report.
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"
#include "Quillar/foundation/text/Unicode.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar::test {
namespace {

namespace fs = std::filesystem;

class AnnotationDocumentAnchorTest : public AnnotationDocumentTest {
protected:
    static DocumentAST structureOf(const std::string& fileId, std::vector<std::string> blockIds) {
        DocumentAST ast;
        ast.fileId = fileId;
        for (auto& id : blockIds) {
            DocumentBlock block;
            block.id = std::move(id);
            ast.blocks.push_back(std::move(block));
        }
        return ast;
    }
    static StructuralAnchor anchorIn(const std::string& blockId, std::int64_t version = 1) {
        StructuralAnchor anchor;
        anchor.blockID = blockId;
        anchor.normalizerVersion = version;
        anchor.sourceContentSha1 = "sha";
        return anchor;
    }

    InstalledRecordingTelemetry telemetry;
};

TEST_F(AnnotationDocumentAnchorTest, ALoadAnchorsWhatLacksACurrentAnchorAndReportsTheResolution) {
    AnnotationDocumentFile stored = file("F", annotations(5));
    stored.annotations[1].anchor = anchorIn("B2");      // current: kept
    stored.annotations[2].anchor = anchorIn("B9", 0);   // another normalizer version: renewed
    stored.annotations[3].tombstonedAt = at(1);         // never anchored or counted
    stored.annotations.push_back(stored.annotations[0]);  // a repeated id: only the first is anchored
    write(besidePDF(), stored);
    structures["F"] = structureOf("F", {"B1", "B2"});
    contentSha1s["F"] = "sha-now";

    std::vector<std::string> handed;
    std::string shaSeen;
    AnnotationDocument::Services services;
    services.store = std::make_shared<AnnotationStore>();
    services.storeExecutor = storeWork.executor();
    services.detachedExecutor = detachedWork.executor();
    services.clock = clock;
    services.cachedAST = [this](const std::string& id) { return std::optional<DocumentAST>(structures.at(id)); };
    services.replaceAnnotations = [](const std::string&, const std::vector<TextAnnotation>&) {};
    services.storedContentSha1 = [this](const std::string& id) { return std::optional<std::string>(contentSha1s[id]); };
    services.buildMissingAnchors = [&](const std::vector<TextAnnotation>& list, const DocumentAST& ast,
                                       const std::string& sha) {
        shaSeen = sha;
        std::vector<std::pair<std::string, StructuralAnchor>> built;
        for (const auto& a : list) {
            handed.push_back(a.id);
            built.emplace_back(a.id, anchorIn(ast.blocks[0].id));
        }
        built.emplace_back("gone", anchorIn("B1"));  // deleted while the anchors were built
        return built;
    };
    AnnotationDocument document("F", paperPDF(), services);
    load(document);

    EXPECT_EQ(shaSeen, "sha-now");
    EXPECT_EQ(handed.size(), 6u) << "the builder gets a copy of every annotation";
    const auto& list = document.annotations();
    EXPECT_EQ(list[0].anchor, anchorIn("B1"));
    EXPECT_EQ(list[1].anchor, anchorIn("B2"));
    EXPECT_EQ(list[2].anchor, anchorIn("B1"));
    EXPECT_FALSE(list[3].anchor);
    EXPECT_FALSE(list[5].anchor) << "the repeated id";
    EXPECT_FALSE(document.isHydrating());
    EXPECT_EQ(read(besidePDF()).annotations[0].anchor, anchorIn("B1")) << "persisted";

    // Live: a0, a1, a2, a4 and the repeat (no anchor): exact a0, a1, a2; a4 anchored in B1 too.
    const auto sent = telemetry.analytics->events("Anchor.resolution");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("total"), "1-5");
    EXPECT_EQ(sent[0].at("unresolved"), "1-5");
    EXPECT_EQ(sent[0].at("exact_pct"), "80");
}

TEST_F(AnnotationDocumentAnchorTest, TheResolutionReportCountsExactStaleAndUnresolved) {
    AnnotationDocumentFile stored = file("F", annotations(3));
    stored.annotations[0].anchor = anchorIn("B1");
    stored.annotations[1].anchor = anchorIn("B1");
    stored.annotations[2].anchor = anchorIn("GONE");  // stale: no such block any more
    write(besidePDF(), stored);
    structures["F"] = structureOf("F", {"B1"});
    auto document = makeDocument("F", paperPDF());
    const auto revision = document->revision();
    load(*document);
    EXPECT_EQ(document->revision(), revision + 1) << "nothing anchored anew: no second change";
    const auto sent = telemetry.analytics->events("Anchor.resolution");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("exact"), "1-5");
    EXPECT_EQ(sent[0].at("stale"), "1-5");
    EXPECT_EQ(sent[0].at("unresolved"), "0");
    EXPECT_EQ(sent[0].at("exact_pct"), "66");

    // Without live annotations nothing is sent.
    AnnotationDocumentFile deleted = file("F", annotations(1));
    deleted.annotations[0].tombstonedAt = at(1);
    write(besidePDF(), deleted);
    load(*document);
    EXPECT_EQ(telemetry.analytics->events("Anchor.resolution").size(), 1u);
}

TEST_F(AnnotationDocumentAnchorTest, AStructureBuiltForThePaperRefreshesItsAnchorsSilently) {
    write(besidePDF(), file("F", annotations(1)));
    int builds = 0;
    AnnotationDocument::Services services;
    services.store = std::make_shared<AnnotationStore>();
    services.storeExecutor = storeWork.executor();
    services.detachedExecutor = detachedWork.executor();
    services.clock = clock;
    services.cachedAST = [this](const std::string& id) -> std::optional<DocumentAST> {
        if (!structures.contains(id)) return std::nullopt;
        return structures.at(id);
    };
    services.replaceAnnotations = [](const std::string&, const std::vector<TextAnnotation>&) {};
    services.storedContentSha1 = [](const std::string&) { return std::optional<std::string>(); };
    services.buildMissingAnchors = [&](const std::vector<TextAnnotation>& list, const DocumentAST&,
                                       const std::string& sha) {
        ++builds;
        EXPECT_EQ(sha, "") << "no recorded content hash";
        std::vector<std::pair<std::string, StructuralAnchor>> built;
        for (const auto& a : list) built.emplace_back(a.id, anchorIn("B1"));
        return built;
    };
    AnnotationDocument document("F", paperPDF(), services);
    load(document);
    EXPECT_EQ(builds, 0) << "no structure cached at load";

    auto post = [](const std::string& fileId) {
        NotificationCenter::defaultCenter().post(DocumentASTCache::didBuildNotification, {},
                                                 {{"fileId", std::any(fileId)}});
    };
    structures["G"] = structureOf("G", {"B1"});
    post("G");
    drain();
    EXPECT_EQ(builds, 0) << "another paper's structure";

    structures["F"] = structureOf("F", {"B1"});
    const auto revision = document.revision();
    post("F");
    drain();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(document.annotations()[0].anchor, anchorIn("B1"));
    EXPECT_EQ(document.revision(), revision + 1);
    EXPECT_TRUE(telemetry.analytics->events("Anchor.resolution").empty()) << "reported only after a load";

    // While hydrating, and for another paper's structure, the refresh does nothing.
    std::optional<std::int64_t> changed;
    document.rebind("F", paperPDF(), std::nullopt, std::nullopt);
    document.refreshAnchors(structures["F"], true, [&](std::int64_t n) { changed = n; });
    EXPECT_EQ(changed, 0);
    load(document);
    changed.reset();
    document.refreshAnchors(structures["G"], true, [&](std::int64_t n) { changed = n; });
    EXPECT_EQ(changed, 0);
}

}  // namespace
}  // namespace quillar::test

namespace quillar::test {
namespace {

class AnnotationDocumentReanchorTest : public AnnotationDocumentAnchorTest {
protected:
    // A document whose paper's content is now "new" and whose re-anchoring plan is `plan`.
    std::unique_ptr<AnnotationDocument> documentWithPlan(ReanchorPlan plan, std::optional<std::string> itemKey) {
        structures["F"] = structureOf("F", {"B1"});
        contentSha1s["F"] = "new";
        makeDocument("F", paperPDF());  // leaves the PDF in place
        AnnotationDocument::Services services;
        services.store = std::make_shared<AnnotationStore>();
        services.storeExecutor = storeWork.executor();
        services.detachedExecutor = detachedWork.executor();
        services.clock = clock;
        services.cachedAST = [this](const std::string& id) { return std::optional<DocumentAST>(structures.at(id)); };
        services.replaceAnnotations = [](const std::string&, const std::vector<TextAnnotation>&) {};
        services.storedContentSha1 = [this](const std::string& id) { return std::optional<std::string>(contentSha1s[id]); };
        services.buildMissingAnchors = [](const std::vector<TextAnnotation>&, const DocumentAST&, const std::string&) {
            return std::vector<std::pair<std::string, StructuralAnchor>>{};
        };
        services.makeReanchorPlan = [this, plan](const std::vector<TextAnnotation>&, const DocumentAST&,
                                                 const std::string& sha, const fs::path& pdf) {
            planned.emplace_back(sha, pdf);
            return plan;
        };
        auto document = std::make_unique<AnnotationDocument>("F", paperPDF(), services);
        document->setKeys(itemKey, std::nullopt);
        return document;
    }
    static AnnotationDocumentFile storedWithOldAnchors() {
        AnnotationDocumentFile stored = file("F", annotations(4));
        for (int i = 0; i < 3; ++i) {
            stored.annotations[i].anchor = anchorIn("B1");
            stored.annotations[i].anchor->sourceContentSha1 = "old";
        }
        stored.annotations[0].serverAnnotationKey = "R0";
        stored.annotations[2].pendingOp = AnnotationPendingOp::conflict;
        return stored;
    }
    static ReanchorPlan::Move move(const std::string& id, AnchorResolutionConfidence confidence) {
        ReanchorPlan::Move m;
        m.annotationId = id;
        m.positions = {AnnotationPosition{{1, 2}, {3, 1}, 2}};
        m.anchor = anchorIn("B1");
        m.anchor.sourceContentSha1 = "new";
        m.confidence = confidence;
        return m;
    }

    std::vector<std::pair<std::string, fs::path>> planned;
};

TEST_F(AnnotationDocumentReanchorTest, MovedAnnotationsAreMarkedLoggedPersistedAndReported) {
    ReanchorPlan plan;
    plan.moves = {move("a0", AnchorResolutionConfidence::exactBlock), move("a1", AnchorResolutionConfidence::fingerprint),
                  move("a2", AnchorResolutionConfidence::quoteInSection),
                  move("gone", AnchorResolutionConfidence::quoteInDocument)};
    plan.unresolved = {"a3"};
    for (const std::optional<std::string> itemKey : {std::optional<std::string>("K"), std::optional<std::string>()}) {
        SCOPED_TRACE(itemKey ? "library paper" : "local paper");
        write(besidePDF(), storedWithOldAnchors());
        auto document = documentWithPlan(plan, itemKey);
        load(*document);
        ASSERT_EQ(planned.size(), 1u);
        EXPECT_EQ(planned[0], (std::pair<std::string, fs::path>("new", paperPDF())));
        planned.clear();

        const auto& list = document->annotations();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(list[i].positions, move("a0", AnchorResolutionConfidence::exactBlock).positions);
            EXPECT_EQ(list[i].anchor->sourceContentSha1, "new");
            EXPECT_EQ(list[i].lastModified, clock->now());
        }
        using Op = AnnotationPendingOp;
        const std::vector<Op> expected = itemKey ? std::vector<Op>{Op::update, Op::create, Op::conflict, Op::none}
                                                 : std::vector<Op>{Op::none, Op::none, Op::conflict, Op::none};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list[i].pendingOp, expected[i]) << i;
        ASSERT_EQ(document->changeLog().size(), 3u);
        EXPECT_EQ(document->changeLog()[0].annotationId, "a2") << "newest first";
        EXPECT_EQ(document->changeLog()[0].action, AnnotationHistoryAction::updated);
        EXPECT_EQ(document->changeLog()[0].before->anchor->sourceContentSha1, "old");
        ASSERT_TRUE(document->lastReanchor());
        EXPECT_EQ(document->lastReanchor()->moved, 3);
        EXPECT_EQ(document->lastReanchor()->unresolved, 1);
        EXPECT_EQ(read(besidePDF()).annotations[1].anchor->sourceContentSha1, "new") << "persisted";

        const auto sent = telemetry.analytics->events("Anchor.reanchored");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), (AnalyticsParameters{{"moved", "1-5"}, {"unresolved", "1-5"}, {"exact", "1-5"},
                                                    {"fingerprint", "1-5"}, {"quote", "1-5"}}));
    }
}

TEST_F(AnnotationDocumentReanchorTest, APlanThatOnlyFailsPublishesItsSummaryWithoutAChange) {
    ReanchorPlan plan;
    plan.unresolved = {"a0", "a1"};
    write(besidePDF(), storedWithOldAnchors());
    auto document = documentWithPlan(plan, std::string("K"));
    const auto revision = document->revision();
    load(*document);
    EXPECT_EQ(document->revision(), revision + 1) << "only the load's change";
    ASSERT_TRUE(document->lastReanchor());
    EXPECT_EQ(document->lastReanchor()->moved, 0);
    EXPECT_EQ(document->lastReanchor()->unresolved, 2);
    EXPECT_TRUE(document->changeLog().empty());
    EXPECT_EQ(read(besidePDF()), storedWithOldAnchors()) << "nothing written";
    EXPECT_EQ(telemetry.analytics->events("Anchor.reanchored").size(), 1u);

    // Anchors made against the current content need no plan; neither does a paper without a recorded hash.
    AnnotationDocumentFile current = storedWithOldAnchors();
    for (auto& a : current.annotations)
        if (a.anchor) a.anchor->sourceContentSha1 = "new";
    write(besidePDF(), current);
    planned.clear();
    load(*document);
    EXPECT_TRUE(planned.empty());
    write(besidePDF(), storedWithOldAnchors());
    contentSha1s["F"] = "";
    load(*document);
    EXPECT_TRUE(planned.empty());
}

TEST_F(AnnotationDocumentAnchorTest, AnchorsBuiltFromTheStructureAreStoredEvenWithAQuoteCutInASurrogatePair) {
    // One line of text whose 33rd unit before the highlighted word is the second half of an emoji.
    const std::string text = "\U0001F600" + std::string(31, 'x') + " word " + std::string(40, 'y');
    DocumentAST ast = structureOf("F", {"B1"});
    DocumentBlock& block = ast.blocks[0];
    block.kind = DocumentBlockKind::paragraph;
    block.text = text;
    block.quads = {AnnotationPosition{{0, 110}, {400, 100}, 1}};
    DocumentBlockLine line;
    line.blockTextOffset = 0;
    line.utf16Length = std::int64_t(utf16(text).size());
    block.lineMap = {line};
    structures["F"] = ast;

    AnnotationDocumentFile stored = file("F", {annotation("h")});
    // The highlight covers " word " (units 33 to 38; the quote's 32 units of prefix start at unit 1).
    const double unit = 400.0 / double(line.utf16Length);
    stored.annotations[0].positions = {AnnotationPosition{{unit * 33.2, 110}, {unit * 38.8, 100}, 1}};
    write(besidePDF(), stored);
    auto document = makeDocument("F", paperPDF());
    load(*document);
    ASSERT_TRUE(document->annotations()[0].anchor);
    ASSERT_TRUE(document->annotations()[0].anchor->quote);
    EXPECT_TRUE(document->annotations()[0].anchor->quote->prefix.starts_with("\uFFFD"))
        << "the cut half becomes a replacement character";
    EXPECT_FALSE(document->lastPersistError());
    EXPECT_EQ(read(besidePDF()).annotations[0].anchor, document->annotations()[0].anchor) << "persisted";
}

}  // namespace
}  // namespace quillar::test
