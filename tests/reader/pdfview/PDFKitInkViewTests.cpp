// The PDF pane's making and updates, run by hand on a manual main queue with a recording coordinator and open trace.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <chrono>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"
#include "tests/reader/pdfview/RecordingCoordinator.h"
#include "tests/reader/pdfview/RecordingOpenTrace.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPDFWriter.h"

using namespace quillar;
using namespace quillar::test;
using namespace std::chrono_literals;
using Steps = std::vector<std::string>;

namespace {

QByteArray bytes(const std::string& data) { return QByteArray(data.data(), qsizetype(data.size())); }

struct FakeAnnotations final : PDFPaneAnnotationDocument {
    std::uint64_t revision() const override { return 0; }
    std::string fileId() const override { return "file-7"; }
    std::optional<std::string> zozuduItemKey() const override { return "ABCD2345"; }
};

struct FakeInk final : PDFPaneInkDocument {
    std::int64_t pages = 0;
    std::uint64_t revision() const override { return 0; }
    std::uint64_t historyRevision() const override { return 0; }
    std::int64_t cachedPageCount() const override { return pages; }
};

std::size_t linesContaining(const std::string& needle) {
    const auto lines = DiagnosticsLog::recentLines();
    return std::size_t(std::count_if(lines.begin(), lines.end(),
                                     [&](const std::string& line) { return line.find(needle) != std::string::npos; }));
}

class PDFKitInkViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        ReaderOpenTrace::setShared(trace);
        DiagnosticsLog::resetForTesting();
        view = std::make_unique<PDFKitInkView>();
        view->setSize(QSizeF(400, 300));
        view->setCoordinatorFactory([this] {
            auto made = std::make_shared<RecordingCoordinator>();
            coordinator = made.get();
            return made;
        });
    }
    void TearDown() override {
        view.reset();
        queue->runPending();
        MainQueue::setShared(nullptr);
        ReaderOpenTrace::setShared(nullptr);
        DiagnosticsLog::resetForTesting();
    }

    void make(const QByteArray& data = bytes(PDFPaneTestDocuments::textPages(3)), const QString& identity = "paper-1") {
        view->setData(data);
        view->setDocumentIdentity(identity);
        view->updateNow();
    }
    std::size_t calls(const std::string& name) const { return coordinator->count(name); }

    IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<RecordingOpenTrace> trace = std::make_shared<RecordingOpenTrace>();
    std::unique_ptr<PDFKitInkView> view;
    RecordingCoordinator* coordinator = nullptr;
};

}  // namespace

TEST_F(PDFKitInkViewTest, MakingRunsItsStepsInOrderAndTracesThem) {
    make();
    EXPECT_EQ(trace->steps, (Steps{"PDFView makeUIView begin", "makeDocument begin", "makeDocument ready",
                                   "document assigned", "document bound", "PDFView makeUIView end"}));
    const Steps made(coordinator->calls.begin(),
                     std::find(coordinator->calls.begin(), coordinator->calls.end(), "scheduleAnnotationRender paper-1") + 1);
    EXPECT_EQ(made, (Steps{"applyPDFPageLayout", "installSpreadPan", "setSoftDarkEnabled false", "forgetPageOverlays",
                           "setSoftDarkEnabled false", "noteDocumentInstalled", "reapplyPageLayout",
                           "hideTransitionCover", "bindInkSink", "observePDFView", "installPageGestures",
                           "installPageTap", "scheduleAnnotationRender paper-1"}));
    PDFPaneItem* pane = view->pdfView();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->objectName(), "reader.pdf");
    EXPECT_EQ(pane->pageCount(), 3);
    EXPECT_TRUE(pane->autoScales());
    EXPECT_EQ(pane->backgroundColor(), QColor::fromRgbF(0.96f, 0.94f, 0.90f, 1));
    EXPECT_TRUE(pane->pageShadowsVisible());
    EXPECT_EQ(pane->overlayProvider(), nullptr);  // no ink, no translation
    EXPECT_EQ(coordinator->installedIdentity, "paper-1");
    EXPECT_EQ(coordinator->pdfView, pane);

    EXPECT_FALSE(coordinator->contains("goToPage 0"));
    queue->runPending();  // the follow-ups of the install
    EXPECT_EQ(calls("goToPage 0"), 1u);
    EXPECT_EQ(calls("installPageOverlaysIfNeeded"), 1u);  // light pages: at once
}

TEST_F(PDFKitInkViewTest, DarkPagesGetTheDarkBackgroundWithoutShadowsAndInkAPageOverlayProvider) {
    auto ink = std::make_shared<FakeInk>();
    ink->pages = 1;
    view->setInkDocument(ink);
    view->setDarkenPages(true);
    make();
    PDFPaneItem* pane = view->pdfView();
    EXPECT_EQ(pane->backgroundColor(), QColor::fromRgbF(0.072f, 0.072f, 0.072f, 1));
    EXPECT_FALSE(pane->pageShadowsVisible());
    EXPECT_EQ(pane->overlayProvider(), coordinator);
    EXPECT_EQ(calls("bakeOpeningPage 0"), 1u);
    view->setDarkenPages(false);
    view->updateNow();  // in place: the background follows, the shadows wait for the next install
    EXPECT_EQ(pane->backgroundColor(), QColor::fromRgbF(0.96f, 0.94f, 0.90f, 1));
    EXPECT_FALSE(pane->pageShadowsVisible());
}

TEST_F(PDFKitInkViewTest, TheSamePaperAndByteCountKeepTheDocumentAndAnotherReinstalls) {
    std::string first = PDFPaneTestDocuments::textPages(2);
    make(bytes(first));
    const std::uint64_t generation = view->pdfView()->generation();
    trace->steps.clear();

    // Other bytes of the same length from another place.
    std::string other = first;
    const auto at = other.find("alpha");
    ASSERT_NE(at, std::string::npos);
    other[at] = 'A';
    view->setData(bytes(other));
    view->setFileURL(QUrl::fromLocalFile("/elsewhere/paper.pdf"));
    view->updateNow();
    EXPECT_EQ(view->pdfView()->generation(), generation);
    EXPECT_TRUE(trace->steps.empty());

    struct Case {
        const char* name;
        std::string data;
        QString identity;
    };
    for (const Case& c : {Case{"another byte count", PDFPaneTestDocuments::textPages(3), "paper-1"},
                          Case{"another paper", PDFPaneTestDocuments::textPages(3), "paper-2"}}) {
        SCOPED_TRACE(c.name);
        trace->steps.clear();
        coordinator->calls.clear();
        const std::uint64_t before = view->pdfView()->generation();
        view->setData(bytes(c.data));
        view->setDocumentIdentity(c.identity);
        view->updateNow();
        EXPECT_NE(view->pdfView()->generation(), before);
        EXPECT_EQ(trace->steps, (Steps{"makeDocument begin", "makeDocument ready", "document assigned"}));
        EXPECT_TRUE(coordinator->contains("uninstallPageOverlays"));
        EXPECT_TRUE(coordinator->contains("removeStickyOverlays"));
        EXPECT_TRUE(coordinator->isInitialAnnotationRenderPending);
        EXPECT_FALSE(coordinator->acceptsPageIndexWrites);
        EXPECT_EQ(coordinator->installedIdentity, c.identity.toStdString());
        EXPECT_EQ(coordinator->installedDataCount, std::int64_t(c.data.size()));
        queue->runPending();
        EXPECT_TRUE(coordinator->contains("goToPage 0"));
        queue->advance(150ms);
        EXPECT_TRUE(coordinator->acceptsPageIndexWrites);
    }
}

TEST_F(PDFKitInkViewTest, TokensActOncePerChangeToANonZeroValueOnTheNextTurn) {
    view->setHighlightCaptureToken(5);
    view->setSendToThemeToken(2);
    view->setRevealToken(1);
    view->setSearchFocusToken(4);
    view->setClearSearchHighlightsToken(3);
    view->setAnnotationReconcileToken(9);
    make();
    queue->runPending();
    const Steps initial = coordinator->calls;
    for (const char* action : {"captureSelectionAsAnnotation", "sendSelectionToTheme toolbar", "clearOCRSearchHits",
                               "requestAnnotationRender"})
        EXPECT_FALSE(coordinator->contains(action)) << action;

    auto after = [&](auto&& change) {
        coordinator->calls.clear();
        change();
        view->updateNow();
        const Steps atOnce = coordinator->calls;
        queue->runPending();
        return std::make_pair(atOnce, coordinator->calls);
    };
    // A re-render request acts at once; the others on the next turn.
    auto [now, later] = after([&] { view->setAnnotationReconcileToken(10); });
    EXPECT_EQ(std::count(now.begin(), now.end(), "requestAnnotationRender"), 1);
    std::tie(now, later) = after([&] { view->setHighlightCaptureToken(6); });
    EXPECT_FALSE(std::count(now.begin(), now.end(), "captureSelectionAsAnnotation"));
    EXPECT_EQ(coordinator->count("captureSelectionAsAnnotation"), 1u);
    after([] {});  // the same value again
    EXPECT_EQ(coordinator->count("captureSelectionAsAnnotation"), 0u);
    after([&] { view->setHighlightCaptureToken(0); });  // stored, nothing runs
    EXPECT_EQ(coordinator->lastHighlightCaptureToken, 0u);
    EXPECT_EQ(coordinator->count("captureSelectionAsAnnotation"), 0u);
    after([&] { view->setSendToThemeToken(3); });
    EXPECT_EQ(coordinator->count("sendSelectionToTheme toolbar"), 1u);

    // A reveal without a target is consumed.
    after([&] { view->setRevealToken(2); });
    EXPECT_EQ(coordinator->lastRevealToken, 2u);
    EXPECT_FALSE(std::any_of(coordinator->calls.begin(), coordinator->calls.end(),
                             [](const std::string& call) { return call.rfind("revealThemeTarget", 0) == 0; }));
    after([&] {
        view->setRevealTarget(NoteSource::Target{.page = 7});
        view->setRevealToken(3);
    });
    EXPECT_EQ(coordinator->count("revealThemeTarget 7"), 1u);

    // Find: a handwriting hit first (page 0 included), then OCR rectangles, then the text hit.
    PDFTextHit hit;
    hit.pageIndex = 2;
    view->setSearchQuery("entropy");
    view->setSearchHit(hit);
    view->setSearchHitRects(std::vector<AnnotationPosition>{{}, {}});
    view->setSearchInkPageIndex(0);
    after([&] { view->setSearchFocusToken(5); });
    EXPECT_EQ(coordinator->count("showInkSearchHit entropy 0"), 1u);
    after([&] {
        view->setSearchInkPageIndex(-1);
        view->setSearchFocusToken(6);
    });
    EXPECT_EQ(coordinator->count("showOCRSearchHit 2"), 1u);
    after([&] {
        view->setSearchHitRects(std::nullopt);
        view->setSearchFocusToken(7);
    });
    EXPECT_EQ(coordinator->count("focusSearchHit entropy 2"), 1u);
    after([&] { view->setClearSearchHighlightsToken(4); });
    EXPECT_EQ(coordinator->count("clearInkSearchHighlight"), 1u);
    EXPECT_EQ(coordinator->count("clearOCRSearchHits"), 1u);
}

TEST_F(PDFKitInkViewTest, FollowUpsRunAtTheirTimesAndNotForAReleasedCoordinator) {
    make();
    queue->runPending();
    EXPECT_FALSE(coordinator->acceptsPageIndexWrites);
    queue->advance(149ms);
    EXPECT_FALSE(coordinator->acceptsPageIndexWrites);
    queue->advance(1ms);
    EXPECT_TRUE(coordinator->acceptsPageIndexWrites);
    queue->advance(1840ms);
    EXPECT_EQ(linesContaining("t+2s"), 0u);
    queue->advance(10ms);
    EXPECT_EQ(linesContaining("[pdf-pane] t+2s bounds=400x300 pages=3 page=0 docView="), 1u);
    EXPECT_EQ(linesContaining("[pdf-pane] t+2s pageViews="), 1u);

    // Released with the follow-ups pending: nothing runs.
    DiagnosticsLog::resetForTesting();
    std::weak_ptr<PDFKitInkView::Coordinator> gone;
    {
        PDFKitInkView other;
        other.setData(bytes(PDFPaneTestDocuments::textPages(1)));
        other.setDocumentIdentity("paper-9");
        other.updateNow();
        gone = other.coordinator();
        queue->runPending();
    }
    EXPECT_TRUE(gone.expired());
    queue->advance(3s);
    EXPECT_EQ(linesContaining("t+2s"), 0u);
}

TEST_F(PDFKitInkViewTest, WithDarkPagesOverlaysComeAt700msOnlyWithoutAProvider) {
    view->setDarkenPages(true);
    make();
    queue->runPending();
    EXPECT_EQ(calls("installPageOverlaysIfNeeded"), 0u);
    queue->advance(699ms);
    EXPECT_EQ(calls("installPageOverlaysIfNeeded"), 0u);
    queue->advance(1ms);
    EXPECT_EQ(calls("installPageOverlaysIfNeeded"), 1u);

    // In ink mode the pane has a provider from the start, and the delayed step leaves it alone.
    auto inked = std::make_unique<PDFKitInkView>();
    RecordingCoordinator* recording = nullptr;
    inked->setCoordinatorFactory([&] {
        auto made = std::make_shared<RecordingCoordinator>();
        recording = made.get();
        return made;
    });
    inked->setDarkenPages(true);
    inked->setInkEnabled(true);
    inked->setAcceptsInkInput(true);
    inked->setData(bytes(PDFPaneTestDocuments::textPages(1)));
    inked->setDocumentIdentity("paper-2");
    inked->updateNow();
    queue->runPending();
    queue->advance(1s);
    EXPECT_EQ(recording->count("installPageOverlaysIfNeeded"), 0u);
}

TEST_F(PDFKitInkViewTest, TurningTheLassoOffReassignsCanvasesAndOnDoesNothingMore) {
    view->setLassoEnabled(true);
    make();
    view->setLassoEnabled(false);
    view->updateNow();
    EXPECT_EQ(calls("refreshIdleCanvasDrawings"), 1u);
    view->setLassoEnabled(true);
    view->updateNow();
    view->updateNow();
    EXPECT_EQ(calls("refreshIdleCanvasDrawings"), 1u);
}

TEST_F(PDFKitInkViewTest, ADocumentThatCannotBeMadeIsLoggedOnceAndLeavesThePaneEmpty) {
    view->setDebugPaneLabel("left");
    make(QByteArray("not a PDF at all"), "paper-x");
    EXPECT_FALSE(view->pdfView()->document());
    EXPECT_EQ(linesContaining("[pdf-pane] ! document not made · left paper-x: "), 1u);
    EXPECT_EQ(trace->steps.size(), 6u);
    view->updateNow();  // the same paper is not tried again
    EXPECT_EQ(linesContaining("document not made"), 1u);
    queue->runPending();
    queue->advance(2s);
    EXPECT_EQ(linesContaining("[pdf-pane] t+2s bounds=400x300 pages=-1 page=-1 docView=0x0 scale="), 1u);
    EXPECT_EQ(linesContaining("pageViews="), 0u);
}

TEST_F(PDFKitInkViewTest, CallbacksAreSetOnlyWhileConnected) {
    make();
    EXPECT_FALSE(coordinator->onStickyTap);
    QStringList tapped;
    const auto connection = QObject::connect(view.get(), &PDFKitInkView::stickyTap,
                                             [&](const QString& id) { tapped.push_back(id); });
    view->updateNow();
    ASSERT_TRUE(coordinator->onStickyTap);
    coordinator->onStickyTap("note-1");
    EXPECT_EQ(tapped, QStringList{"note-1"});
    QObject::disconnect(connection);
    view->updateNow();
    EXPECT_FALSE(coordinator->onStickyTap);
}

TEST_F(PDFKitInkViewTest, TheSnapshotClampsTheSizesOfAHostilePageBox) {
    TestPDFWriter writer;
    writer.addPage({.content = "", .mediaBox = "0 0 900000000000000000000 900000000000000000000"});
    make(bytes(writer.bytes()), "hostile");
    PDFPaneItem* pane = view->pdfView();
    pane->setAutoScales(false);
    pane->setScaleFactor(16);
    const auto lines = coordinator->installSnapshotLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].find('-'), std::string::npos) << lines[0];
    for (const std::string& line : lines) EXPECT_LE(line.size(), 400u) << line;
}

TEST_F(PDFKitInkViewTest, ThePDFViewsCallbacksReachTheCoordinator) {
    view->setAnnotationDocument(std::make_shared<FakeAnnotations>());
    make();
    auto* pane = qobject_cast<SoftDarkAwarePDFView*>(view->pdfView());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->objectName(), "reader.pdf");

    const auto page = pane->document()->page(0);
    pane->setCurrentSelection(page.wordSelection({100, 665}));
    pane->setCurrentSelection(std::nullopt);
    EXPECT_EQ(coordinator->count("reportSelectionPresence true"), 1u);
    EXPECT_EQ(coordinator->count("reportSelectionPresence false"), 1u);

    EXPECT_FALSE(pane->canSendSelectionToTheme());  // nobody hears of a send
    QObject::connect(view.get(), &PDFKitInkView::sendToTheme, [](const QVariant&) {});
    view->updateNow();
    EXPECT_TRUE(pane->canSendSelectionToTheme());
    pane->onSendSelectionToTheme();
    EXPECT_EQ(coordinator->count("sendSelectionToTheme pdfSelection"), 1u);

    const auto identity = pane->citedPaperIdentity();
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->fileId, "file-7");
    EXPECT_EQ(identity->documentId, "ABCD2345");
}
