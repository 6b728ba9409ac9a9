// The annotation render pass on a pane, its schedulers, and the detection of the app's marks deleted outside it.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <chrono>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/pdfview/views/AnnotationDocumentPaneSource.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/annotations/models/AnnotationDocumentWorld.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/PaneAnnotationsFake.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;
using Counts = std::map<std::string, int>;
using IDs = std::vector<std::string>;

namespace {

class PassCoordinator final : public PDFKitInkView::Coordinator {
public:
    int stickySyncs = 0;
    void syncStickyOverlays() override { ++stickySyncs; }
};

TextAnnotation annotation(std::string id, AnnotationKind kind, std::vector<std::int64_t> pages) {
    TextAnnotation made;
    made.id = std::move(id);
    made.kind = kind;
    double y = 700;
    for (const auto page : pages) {
        made.positions.push_back(AnnotationPosition::fromRect(Rect(72, y, 300, 12), page));
        y -= 20;
    }
    return made;
}

class AnnotationRenderPass : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        view.setSize(QSizeF(600, 400));
        show(SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(3)));
        c->annotationDocument = paper;
        c->onExternalAnnotationDelete = [this](const IDs& ids) { reported.push_back(ids); };
    }
    void TearDown() override {
        c.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }

    void show(std::shared_ptr<SoftDarkPDFDocument> document, const std::string& identity = "paper-1") {
        view.setSoftDarkDocument(document);
        c->pdfView = &view;
        c->softDarkDocument = document;
        c->installedIdentity = identity;
    }
    std::multiset<std::string> markNames() const {
        std::multiset<std::string> names;
        for (const auto& mark : view.markLayer()->snapshot()->marks()) names.insert(mark.name);
        return names;
    }
    // Takes the app's marks of one annotation off the layer, as a tool outside the app would, all or just one.
    void removeMarks(const std::string& id, bool justOne) {
        std::vector<PDFMark> kept;
        bool removed = false;
        for (const auto& mark : view.markLayer()->snapshot()->marks()) {
            if (mark.name == std::string(PaneAnnotationsFake::prefix) + id && !(justOne && removed)) {
                removed = true;
                continue;
            }
            kept.push_back(mark);
        }
        view.markLayer()->setMarks(std::move(kept));
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    SoftDarkAwarePDFView view;
    std::shared_ptr<PassCoordinator> c = std::make_shared<PassCoordinator>();
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
    std::vector<IDs> reported;
};

const std::string h = "lexomir.annotationId:h", u = "lexomir.annotationId:u", i = "lexomir.annotationId:i";

}  // namespace

TEST_F(AnnotationRenderPass, WritesHighlightsUnderlinesAndImageAreasAndHidesThemWithMarkup) {
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1, 1}),
                          annotation("s", AnnotationKind::stickyNote, {1}),
                          annotation("u", AnnotationKind::underline, {2}),
                          annotation("f", AnnotationKind::freeText, {2}),
                          annotation("i", AnnotationKind::image, {3})};
    paper->currentRevision = 7;
    c->isInitialAnnotationRenderPending = true;
    c->renderAnnotations(view);
    EXPECT_EQ(markNames(), (std::multiset<std::string>{h, h, u, i}));
    EXPECT_EQ(c->lastRenderedQuadCounts, (Counts{{"h", 2}, {"u", 1}, {"i", 1}}));  // no sticky note, no free text
    EXPECT_EQ(c->lastAnnotationRevision, 7u);
    EXPECT_FALSE(c->isInitialAnnotationRenderPending);
    EXPECT_EQ(c->stickySyncs, 1);

    struct Case {
        bool hidden;
        unsigned options;
        bool marksShown;
    };
    for (const Case& k : {Case{true, AnnotationHideOptions::markup | AnnotationHideOptions::sticky, false},
                          Case{true, AnnotationHideOptions::sticky, true}, Case{true, AnnotationHideOptions::markup, false},
                          Case{false, AnnotationHideOptions::markup, true}}) {
        c->annotationsHidden = k.hidden;
        c->annotationHideOptions = {k.options};
        c->renderAnnotations(view);
        EXPECT_EQ(markNames().size(), k.marksShown ? 4u : 0u) << k.hidden << " " << k.options;
        EXPECT_EQ(c->lastRenderedQuadCounts.size(), k.marksShown ? 3u : 0u) << k.hidden << " " << k.options;
    }
    EXPECT_TRUE(reported.empty());
    queue->runPending();
    EXPECT_TRUE(reported.empty());  // hiding and showing is no deletion
}

TEST_F(AnnotationRenderPass, WithoutADocumentOnlyTheDragPreviewGoes) {
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1})};
    auto* preview = new QQuickItem(&view);
    c->freeTextDragPreview = preview;
    c->isInitialAnnotationRenderPending = true;
    view.setSoftDarkDocument(nullptr);
    c->renderAnnotations(view);
    EXPECT_FALSE(c->freeTextDragPreview);
    EXPECT_EQ(preview->parentItem(), nullptr);
    EXPECT_TRUE(markNames().empty());
    EXPECT_TRUE(c->isInitialAnnotationRenderPending);
    EXPECT_EQ(c->lastAnnotationRevision, 0u);
    EXPECT_EQ(c->stickySyncs, 0);
}

TEST_F(AnnotationRenderPass, RequestsInOneTurnRunOnePassThatReadsTheLatestRevision) {
    c->requestAnnotationRender();
    paper->currentRevision = 5;
    c->requestAnnotationRender();  // dropped: one is queued
    EXPECT_TRUE(c->isAnnotationRenderScheduled);
    EXPECT_EQ(c->stickySyncs, 0);
    queue->runPending();
    EXPECT_EQ(c->stickySyncs, 1);
    EXPECT_EQ(c->lastAnnotationRevision, 5u);
    EXPECT_FALSE(c->isAnnotationRenderScheduled);

    // A pass queued for a paper replaced since does nothing, and does not block the next request.
    c->requestAnnotationRender();
    c->installedIdentity = "paper-2";
    queue->runPending();
    EXPECT_EQ(c->stickySyncs, 1);
    c->requestAnnotationRender();
    queue->runPending();
    EXPECT_EQ(c->stickySyncs, 2);
}

TEST_F(AnnotationRenderPass, TheDelayedPassOfAnInstallDoesNothingOnceAnotherDocumentCame) {
    c->scheduleAnnotationRender("paper-1", 300ms);
    c->installedIdentity = "paper-2";
    c->scheduleAnnotationRender("paper-2", 300ms);
    queue->advance(299ms);
    EXPECT_EQ(c->stickySyncs, 0);
    queue->advance(1ms);
    EXPECT_EQ(c->stickySyncs, 1);
}

TEST_F(AnnotationRenderPass, APendingDeletedIdIsNotWrittenAndLeavesTheSetOnceTombstoned) {
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1}), annotation("u", AnnotationKind::underline, {1})};
    c->pendingDeletedAnnotationIDs = {"h", "gone"};
    c->renderAnnotations(view);
    EXPECT_EQ(markNames(), (std::multiset<std::string>{u}));
    EXPECT_EQ(c->lastRenderedQuadCounts, (Counts{{"u", 1}}));
    EXPECT_EQ(c->pendingDeletedAnnotationIDs, (std::set<std::string>{"h"}));  // "gone" is no live annotation
    paper->annotations[0].tombstonedAt = clock->now();
    paper->annotations[0].pendingOp = AnnotationPendingOp::delete_;
    c->renderAnnotations(view);
    EXPECT_TRUE(c->pendingDeletedAnnotationIDs.empty());
}

TEST_F(AnnotationRenderPass, AMissingLineOrAreaReportsItsAnnotationOnceInALaterTurn) {
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1, 1, 2}),
                          annotation("i", AnnotationKind::image, {2}),
                          annotation("s", AnnotationKind::stickyNote, {1})};
    c->renderAnnotations(view);
    // Marks that are not the app's are never counted.
    auto marks = view.markLayer()->snapshot()->marks();
    marks.push_back(PDFMark{.name = "quillar.themeReveal", .pageIndex = 0, .rect = Rect(0, 0, 10, 10)});
    view.markLayer()->setMarks(marks);

    removeMarks("h", true);
    c->reconcileExternalDeletes();
    EXPECT_TRUE(reported.empty());  // reported in a later turn
    EXPECT_EQ(markNames().count(h), 0u);  // the other two lines went with the pass
    EXPECT_EQ(markNames().count(i), 1u);
    queue->runPending();
    EXPECT_EQ(reported, (std::vector<IDs>{{"h"}}));
    c->renderAnnotations(view);
    queue->runPending();
    EXPECT_EQ(reported.size(), 1u);

    clock->advance(1s);
    removeMarks("i", false);
    c->reconcileExternalDeletes();
    queue->runPending();
    EXPECT_EQ(reported, (std::vector<IDs>{{"h"}, {"i"}}));
    EXPECT_EQ(c->pendingDeletedAnnotationIDs, (std::set<std::string>{"h", "i"}));
}

TEST_F(AnnotationRenderPass, WithoutACallbackDeletedAnnotationsStayHidden) {
    c->onExternalAnnotationDelete = nullptr;
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1, 1})};
    c->renderAnnotations(view);
    removeMarks("h", true);
    c->renderAnnotations(view);
    queue->runPending();
    c->renderAnnotations(view);
    EXPECT_EQ(markNames().count(h), 0u);
    EXPECT_EQ(c->pendingDeletedAnnotationIDs, (std::set<std::string>{"h"}));
}

TEST_F(AnnotationRenderPass, ChecksAtMostOnceASecondWithOneQueuedRepeat) {
    paper->annotations = {annotation("h", AnnotationKind::highlight, {1, 2})};
    c->renderAnnotations(view);
    c->reconcileExternalDeletes();  // checks: nothing missing
    EXPECT_EQ(c->stickySyncs, 1);
    EXPECT_EQ(queue->pendingTimers(), 0u);

    clock->advance(200ms);
    c->reconcileExternalDeletes();
    EXPECT_TRUE(c->hasPendingReconcileRetry);
    EXPECT_EQ(queue->pendingTimers(), 1u);
    clock->advance(200ms);
    c->reconcileExternalDeletes();
    EXPECT_EQ(queue->pendingTimers(), 1u);

    removeMarks("h", true);
    queue->advance(599ms);  // the repeat is due 0.8 s after the update that queued it, 1 s after the check
    EXPECT_EQ(c->stickySyncs, 1);
    queue->advance(1ms);
    EXPECT_EQ(c->stickySyncs, 2);
    EXPECT_FALSE(c->hasPendingReconcileRetry);
    EXPECT_EQ(reported, (std::vector<IDs>{{"h"}}));

    // Nothing written: no check, no repeat.
    c->lastRenderedQuadCounts.clear();
    const double last = c->lastExternalDeleteReconcile;
    clock->advance(100ms);
    c->reconcileExternalDeletes();
    EXPECT_EQ(queue->pendingTimers(), 0u);
    EXPECT_EQ(c->lastExternalDeleteReconcile, last);
}

namespace {

// A pane over a real annotation document.
class PaneOverAnnotationDocument : public AnnotationDocumentTest {};

}  // namespace

TEST_F(PaneOverAnnotationDocument, TheRenderPassMirrorsTheDocumentsLiveMarkup) {
    auto document = makeDocument("F", paperPDF());
    load(*document);
    for (const auto& made : {::annotation("h", AnnotationKind::highlight, {1, 1}),
                             ::annotation("u", AnnotationKind::underline, {2}),
                             ::annotation("i", AnnotationKind::image, {3}),
                             ::annotation("s", AnnotationKind::stickyNote, {1}),
                             ::annotation("f", AnnotationKind::freeText, {2})})
        document->insertAnnotation(made, false, false);
    drain();
    ASSERT_EQ(document->liveAnnotations().size(), 5u);

    SoftDarkAwarePDFView view;
    view.setSize(QSizeF(600, 400));
    const auto shown = SoftDarkPDFDocument::fromBytes(PDFPaneTestDocuments::textPages(3));
    view.setSoftDarkDocument(shown);
    auto c = std::make_shared<PDFKitInkView::Coordinator>();
    c->pdfView = &view;
    c->softDarkDocument = shown;
    c->installedIdentity = "paper-1";
    c->annotationDocument = std::make_shared<AnnotationDocumentPaneSource>(document.get());
    auto names = [&] {
        std::multiset<std::string> all;
        for (const auto& mark : view.markLayer()->snapshot()->marks()) all.insert(mark.name);
        return all;
    };

    c->renderAnnotations(view);
    EXPECT_EQ(names(), (std::multiset<std::string>{h, h, u, i}));
    EXPECT_EQ(c->lastRenderedQuadCounts, (Counts{{"h", 2}, {"u", 1}, {"i", 1}}));
    EXPECT_EQ(c->lastAnnotationRevision, document->revision());

    ASSERT_TRUE(document->removeAnnotation("u"));
    drain();
    c->renderAnnotations(view);
    EXPECT_EQ(names(), (std::multiset<std::string>{h, h, i}));
    EXPECT_EQ(c->lastRenderedQuadCounts, (Counts{{"h", 2}, {"i", 1}}));
    queue->runPending();
}

namespace {

// The pane's updates over a coordinator whose passes are counted.
class AnnotationRenderTriggers : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        Clock::setShared(clock);
        SoftDarkPDF::resetForTesting();
        paper->annotations = {::annotation("h", AnnotationKind::highlight, {1})};
        view = std::make_unique<PDFKitInkView>();
        view->setSize(QSizeF(400, 300));
        view->setCoordinatorFactory([this] {
            auto made = std::make_shared<PassCoordinator>();
            coordinator = made.get();
            return made;
        });
        view->setAnnotationDocument(paper);
        const std::string bytes = PDFPaneTestDocuments::textPages(2);
        view->setData(QByteArray(bytes.data(), qsizetype(bytes.size())));
        view->setDocumentIdentity("paper-1");
        view->updateNow();
        queue->advance(std::chrono::milliseconds(300));
    }
    void TearDown() override {
        view.reset();
        queue->runPending();
        SoftDarkPDF::resetForTesting();
        Clock::setShared(nullptr);
        MainQueue::setShared(nullptr);
    }
    std::size_t marks() const { return view->pdfView()->markLayer()->snapshot()->marks().size(); }

    IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>(clock);
    std::shared_ptr<PaneAnnotationsFake> paper = std::make_shared<PaneAnnotationsFake>();
    std::unique_ptr<PDFKitInkView> view;
    PassCoordinator* coordinator = nullptr;
};

}  // namespace

TEST_F(AnnotationRenderTriggers, UpdatesRunOnePassPerTurnForRevisionsSwitchesAndTokens) {
    ASSERT_TRUE(coordinator);
    EXPECT_EQ(marks(), 1u);
    EXPECT_FALSE(coordinator->isInitialAnnotationRenderPending);
    int passes = coordinator->stickySyncs;

    paper->currentRevision = 2;
    view->updateNow();
    view->updateNow();
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, ++passes);
    EXPECT_EQ(coordinator->lastAnnotationRevision, 2u);
    view->updateNow();  // nothing new
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, passes);

    view->setAnnotationsHidden(true);
    view->updateNow();
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, ++passes);
    EXPECT_EQ(marks(), 0u);
    view->setAnnotationsHidden(false);
    view->updateNow();
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, ++passes);
    EXPECT_EQ(marks(), 1u);

    view->setAnnotationReconcileToken(5);
    view->updateNow();
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, ++passes);
    view->setAnnotationReconcileToken(0);  // a change to 0 is only remembered
    view->updateNow();
    queue->runPending();
    EXPECT_EQ(coordinator->stickySyncs, passes);
}
