// The coordinator on its own: the ink tool and overlay wishes it answers, and what its release ends.
#include <gtest/gtest.h>

#include <QObject>
#include <chrono>
#include <variant>

#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"
#include "Quillar/reader/pdfview/views/PDFKitInkViewCoordinator.h"
#include "Quillar/reader/pdfview/views/PageInkDocumentPaneSource.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace std::chrono_literals;
using Coordinator = PDFKitInkView::Coordinator;
namespace ink = quillar::platform::ink;

namespace {

struct FakeInk final : PDFPaneInkDocument {
    std::int64_t pages = 0;
    std::uint64_t revision() const override { return 0; }
    std::uint64_t historyRevision() const override { return 0; }
    std::int64_t cachedPageCount() const override { return pages; }
};

class PDFKitInkViewCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override { MainQueue::setShared(queue); }
    void TearDown() override { MainQueue::setShared(nullptr); }
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
};

}  // namespace

TEST(PDFKitInkViewCoordinator, InkToolPrefersHighlightPenThenLassoThenEraser) {
    Coordinator c;
    c.annotationColor = {255, 51, 0};
    c.highlightPenArmed = c.lassoEnabled = c.eraserEnabled = true;
    const auto marker = std::get<ink::InkingTool>(c.currentInkTool());
    EXPECT_EQ(marker.inkType(), ink::InkType::marker);
    EXPECT_EQ(marker.width(), 20);
    EXPECT_EQ(marker.color(), (ink::Color{1.0f, 0.2f, 0.0f, 0.35f}));
    c.highlightPenArmed = false;
    EXPECT_TRUE(std::holds_alternative<ink::LassoTool>(c.currentInkTool()));
    c.lassoEnabled = false;
    EXPECT_TRUE(std::holds_alternative<ink::EraserTool>(c.currentInkTool()));
    c.eraserEnabled = false;

    struct Case {
        QuillarPenWidth width;
        QuillarPenKind kind;
        double expectedWidth;
        ink::InkType expectedType;
    };
    for (const Case& k : {Case{QuillarPenWidth::thin, QuillarPenKind::pen, 1.5, ink::InkType::pen},
                          Case{QuillarPenWidth::medium, QuillarPenKind::fountainPen, 3, ink::InkType::fountainPen},
                          Case{QuillarPenWidth::thick, QuillarPenKind::pen, 6, ink::InkType::pen}}) {
        c.penWidth = k.width;
        c.penKind = k.kind;
        c.penColor = QuillarPenColor::blue;
        const auto pen = std::get<ink::InkingTool>(c.currentInkTool());
        EXPECT_EQ(pen.width(), k.expectedWidth);
        EXPECT_EQ(pen.inkType(), k.expectedType);
        const RGBAColor blue = uiColor(QuillarPenColor::blue);
        EXPECT_EQ(pen.color(), (ink::Color{float(blue.red), float(blue.green), float(blue.blue), 1}));
    }
}

TEST(PDFKitInkViewCoordinator, WantsInkOverlaysInInkModeOrWithInkOnAPage) {
    Coordinator c;
    auto document = std::make_shared<FakeInk>();
    EXPECT_FALSE(c.wantsInkOverlays());
    c.inkDocument = document;
    EXPECT_FALSE(c.wantsInkOverlays());
    c.inkEnabled = true;
    EXPECT_FALSE(c.wantsInkOverlays());  // a pane that takes no ink input
    c.acceptsInkInput = true;
    EXPECT_TRUE(c.wantsInkOverlays());
    c.inkEnabled = false;
    document->pages = 1;
    EXPECT_TRUE(c.wantsInkOverlays());
}

TEST_F(PDFKitInkViewCoordinatorTest, BlocksOfACoordinatorWithoutViewOrGoneNeverRun) {
    int ran = 0;
    auto lonely = std::make_shared<Coordinator>();
    lonely->after(1s, [&](Coordinator&, PDFPaneItem&) { ++ran; });
    lonely->nextTurn([&](Coordinator&, PDFPaneItem&) { ++ran; });

    PDFPaneItem pane;
    auto released = std::make_shared<Coordinator>();
    released->pdfView = &pane;
    released->after(1s, [&](Coordinator&, PDFPaneItem&) { ++ran; });
    released.reset();

    auto replaced = std::make_shared<Coordinator>();
    replaced->pdfView = &pane;
    replaced->installedIdentity = "first";
    replaced->after(1s, [&](Coordinator&, PDFPaneItem&) { ++ran; });
    replaced->installedIdentity = "second";
    replaced->after(1s, [&](Coordinator& c, PDFPaneItem& view) { ran += (&view == &pane && &c == replaced.get()) ? 10 : 100; });

    queue->runPending();
    queue->advance(2s);
    EXPECT_EQ(ran, 10);  // only the block queued for the paper now installed
}

TEST_F(PDFKitInkViewCoordinatorTest, ReleaseEndsObservationsAndCallsOffPendingWork) {
    PDFPaneItem pane;
    int heard = 0;
    auto c = std::make_shared<Coordinator>();
    c->observer = QObject::connect(&pane, &PDFPaneItem::currentPageChanged, [&] { ++heard; });
    c->selectionObserver = QObject::connect(&pane, &PDFPaneItem::selectionChanged, [&] { ++heard; });
    c->scrollObservation = QObject::connect(&pane, &PDFPaneItem::contentOffsetChanged, [&] { ++heard; });
    c->zoomRefineWork = queue->postAfter(1s, [&] { ++heard; });
    c->translationScaleWork = queue->postAfter(1s, [&] { ++heard; });
    const auto refine = c->zoomRefineWork;
    c.reset();
    emit pane.currentPageChanged(2);
    emit pane.selectionChanged();
    emit pane.contentOffsetChanged();
    queue->advance(2s);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(refine->isCancelled());
}

TEST_F(PDFKitInkViewCoordinatorTest, ThePageInkDocumentIsReadThroughItsCacheLockWhileItLives) {
    test::IsolatedAppFolders folders;
    auto document = std::make_unique<PageInkDocument>("F", std::nullopt, "D", InkStore::Variant::pdf,
                                                      PageInkDocument::Services{.executor = [](auto work) { work(); }});
    auto source = std::make_shared<PageInkDocumentPaneSource>(document.get());
    document->caches()->withLock([](PageInkCaches::Locked& locked) { locked.pageCountCache = 2; });
    Coordinator c;
    c.inkDocument = source;
    EXPECT_EQ(source->cachedPageCount(), 2);
    EXPECT_TRUE(c.wantsInkOverlays());
    document.reset();
    EXPECT_EQ(source->cachedPageCount(), 0);
    EXPECT_FALSE(c.wantsInkOverlays());
}
