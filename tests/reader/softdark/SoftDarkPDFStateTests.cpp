#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "tests/reader/softdark/SoftDarkTestSurface.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;
using test::SoftDarkTestSurface;

class SoftDarkPDFState : public ::testing::Test {
protected:
    void SetUp() override {
        MainQueue::setShared(queue);
        SoftDarkPDF::resetForTesting();
    }
    void TearDown() override {
        SoftDarkPDF::resetForTesting();
        SoftDarkPDFPage::setPrewarmScheduler({});
        MainQueue::setShared(nullptr);
    }
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
};

TEST_F(SoftDarkPDFState, NestedDisabledScopesRestoreTheFlagAndTheCountAndStayOnTheirThread) {
    SoftDarkPDF::setEnabled(true);
    EXPECT_TRUE(SoftDarkPDF::isEnabledHere());
    SoftDarkPDF::withDisabled([] {
        EXPECT_FALSE(SoftDarkPDF::isEnabledHere());
        EXPECT_EQ(SoftDarkPDF::disabledCount(), 1);
        SoftDarkPDF::withDisabled([] {
            EXPECT_TRUE(SoftDarkPDF::isDisabledOnCurrentThread());
            EXPECT_EQ(SoftDarkPDF::disabledCount(), 2);
        });
        // The inner scope gives back the outer value, not false.
        EXPECT_TRUE(SoftDarkPDF::isDisabledOnCurrentThread());
        EXPECT_FALSE(SoftDarkPDF::isEnabledHere());
    });
    EXPECT_FALSE(SoftDarkPDF::isDisabledOnCurrentThread());
    EXPECT_EQ(SoftDarkPDF::disabledCount(), 0);
    EXPECT_TRUE(SoftDarkPDF::isEnabledHere());

    // A worker inside a scope sees soft-dark off while the main thread, at the same moment, still sees it on.
    std::promise<void> entered, checked;
    bool workerSaw = true;
    std::thread worker([&] {
        SoftDarkPDF::withDisabled([&] {
            workerSaw = SoftDarkPDF::isEnabledHere();
            entered.set_value();
            checked.get_future().wait();
        });
    });
    entered.get_future().wait();
    EXPECT_EQ(SoftDarkPDF::disabledCount(), 1);
    EXPECT_TRUE(SoftDarkPDF::isEnabledHere());
    checked.set_value();
    worker.join();
    EXPECT_FALSE(workerSaw);
    EXPECT_EQ(SoftDarkPDF::disabledCount(), 0);

    // The forwarding and baking flags nest the same way; with the switch off nothing is dark anywhere.
    {
        SoftDarkPDF::BakingScope outer;
        {
            SoftDarkPDF::BakingScope inner;
            SoftDarkPDF::ForwardingScope forwarding;
            EXPECT_TRUE(SoftDarkPDF::isForwardingToPDFKit());
        }
        EXPECT_TRUE(SoftDarkPDF::isBakingPageBitmap());
        EXPECT_FALSE(SoftDarkPDF::isForwardingToPDFKit());
    }
    EXPECT_FALSE(SoftDarkPDF::isBakingPageBitmap());
    SoftDarkPDF::setEnabled(false);
    EXPECT_FALSE(SoftDarkPDF::isEnabledHere());
}

TEST_F(SoftDarkPDFState, SignalsStayUpForTheirTimeAfterTheLastRaise) {
    SoftDarkPDF::noteScrolling();
    queue->advance(100ms);
    SoftDarkPDF::noteScrolling();
    queue->advance(149ms);
    EXPECT_TRUE(SoftDarkPDF::scrollingRecently());  // 0.249 s after the first raise, 0.149 s after the second
    queue->advance(2ms);
    EXPECT_FALSE(SoftDarkPDF::scrollingRecently());

    SoftDarkPDF::noteScaleChanged();
    SoftDarkPDF::noteDocumentInstalled();
    queue->advance(799ms);
    EXPECT_TRUE(SoftDarkPDF::scaleChangedRecently());
    queue->advance(2ms);
    EXPECT_FALSE(SoftDarkPDF::scaleChangedRecently());
    EXPECT_TRUE(SoftDarkPDF::documentInstalledRecently());
    queue->advance(200ms);
    EXPECT_FALSE(SoftDarkPDF::documentInstalledRecently());

    // The zoom signal stays up through the pinch and clears 0.1 s after it ends; a raise in between calls it off.
    SoftDarkPDF::raiseZoomSignal();
    queue->advance(5s);
    EXPECT_TRUE(SoftDarkPDF::zoomActive());
    SoftDarkPDF::clearZoomSignalSoon();
    queue->advance(50ms);
    SoftDarkPDF::raiseZoomSignal();
    queue->advance(100ms);
    EXPECT_TRUE(SoftDarkPDF::zoomActive());
    SoftDarkPDF::clearZoomSignalSoon();
    queue->advance(99ms);
    EXPECT_TRUE(SoftDarkPDF::zoomActive());
    queue->advance(2ms);
    EXPECT_FALSE(SoftDarkPDF::zoomActive());
    EXPECT_EQ(queue->pendingTimers(), 0u);
}

TEST_F(SoftDarkPDFState, PrewarmsAtMostTwoVisiblePagesAtTheRoundedPixelScaleWithinThePixelLimit) {
    SoftDarkTestSurface surface(3);  // Letter pages, all visible
    std::vector<std::pair<std::size_t, double>> asked;
    SoftDarkPDFPage::setPrewarmScheduler([&](SoftDarkPDFPage& page, bool exact, double scale) {
        EXPECT_TRUE(exact);
        asked.emplace_back(page.pdf().index(), scale);
    });
    struct Case {
        double pixelScale;
        std::vector<std::pair<std::size_t, double>> expected;
    };
    const Case cases[] = {
        {5.5, {}},
        {5.0, {}},  // 3060 × 3960 = 12,117,600 pixels: too many
        {4.9, {{0, 4.9}, {1, 4.9}}},
        {2.456, {{0, 2.46}, {1, 2.46}}},
        {0.5, {{0, 1.0}, {1, 1.0}}},
    };
    for (const Case& c : cases) {
        asked.clear();
        surface.scale = c.pixelScale;
        SoftDarkPDF::prewarmVisiblePages(surface);
        ASSERT_EQ(asked.size(), c.expected.size()) << c.pixelScale;
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].first, c.expected[i].first);
            EXPECT_DOUBLE_EQ(asked[i].second, c.expected[i].second) << c.pixelScale;
        }
    }
}

TEST_F(SoftDarkPDFState, RepaintsSkipTheZoomSnapshotAndFollowTheSwitchSelectionAndZoom) {
    SoftDarkTestSurface surface(2);
    int prewarms = 0;
    SoftDarkPDFPage::setPrewarmScheduler([&](SoftDarkPDFPage&, bool, double) { ++prewarms; });

    SoftDarkPDF::setNeedsDisplayRecursively(surface.root);
    EXPECT_EQ(surface.root.repaints, 1);
    EXPECT_EQ(surface.page.repaints, 1);
    EXPECT_EQ(surface.snapshot.repaints, 0);
    EXPECT_EQ(surface.insideSnapshot.repaints, 0);

    // Soft-dark off: the selection is stored, nothing repainted.
    SoftDarkPDF::noteSelectionPresence(true, surface);
    EXPECT_TRUE(SoftDarkPDF::selectionActive());
    EXPECT_EQ(surface.root.repaints, 1);
    SoftDarkPDF::setEnabled(true);
    SoftDarkPDF::noteSelectionPresence(false, surface);  // the previous value was true
    EXPECT_EQ(surface.root.repaints, 2);
    SoftDarkPDF::noteSelectionPresence(false, surface);  // false after false: nothing changes on the page
    EXPECT_EQ(surface.root.repaints, 2);

    SoftDarkPDF::raiseZoomSignal();
    SoftDarkPDF::refreshSoftDarkViews(surface);
    EXPECT_EQ(prewarms, 0);
    EXPECT_EQ(surface.root.repaints, 2);
    SoftDarkPDF::clearZoomSignalSoon();
    queue->advance(200ms);
    SoftDarkPDF::refreshSoftDarkViews(surface);
    EXPECT_EQ(prewarms, 2);
    EXPECT_EQ(surface.root.repaints, 3);
    EXPECT_EQ(surface.snapshot.repaints, 0);
}

TEST_F(SoftDarkPDFState, PaperColourFollowsTheSwitchAndIsSetOnlyWhenItDiffers) {
    SoftDarkTestSurface surface(1);
    SoftDarkPDF::applySoftDarkAppearance(surface);
    EXPECT_EQ(surface.colourSets, 1);
    EXPECT_DOUBLE_EQ(surface.pageColour.red, 0.96);
    SoftDarkPDF::applySoftDarkAppearance(surface);
    EXPECT_EQ(surface.colourSets, 1);
    SoftDarkPDF::setEnabled(true);
    SoftDarkPDF::applySoftDarkAppearance(surface);
    EXPECT_EQ(surface.colourSets, 2);
    EXPECT_DOUBLE_EQ(surface.pageColour.green, 0.12);
    SoftDarkPDF::withDisabled([&] { EXPECT_DOUBLE_EQ(SoftDarkPDF::pageBackgroundColor().blue, 0.90); });
}

}  // namespace
}  // namespace quillar
