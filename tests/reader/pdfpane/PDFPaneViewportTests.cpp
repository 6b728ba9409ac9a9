#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;

constexpr Size letter{612, 792};
constexpr PDFPageBreakMargins rules{4.75, 4, 4.75, 4};
const TimePoint t0 = TimePoint(std::chrono::seconds(1700000000));

PDFPaneLayout pages(int count, PDFDisplayMode mode = PDFDisplayMode::singlePageContinuous) {
    return PDFPaneLayout(std::vector<Size>(count, letter), mode, PDFDisplayDirection::vertical, rules);
}

// A viewport at scale 1 over `count` Letter pages (620 points wide with their margins).
PDFPaneViewport viewportAtScaleOne(int count, Size view = {620, 800}) {
    PDFPaneViewport viewport;
    viewport.setLayout(pages(count));
    viewport.setViewSize(view);
    viewport.setScaleFactor(1);
    return viewport;
}

void expectNear(Point actual, Point expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(PDFPaneViewport, ZoomKeepsTheDocumentPointUnderTheCursorAndTurnsAutoScalingOff) {
    PDFPaneViewport viewport;
    viewport.setLayout(pages(10));
    viewport.setViewSize({620, 800});
    viewport.setAutoScales(true);
    ASSERT_DOUBLE_EQ(viewport.scaleFactor(), 1);
    viewport.scrollBy(0, 1000);

    const Point about{300, 400};
    const Point before = viewport.documentPoint(about);
    const PDFViewportChange change = viewport.zoom(2.5, about);
    EXPECT_TRUE(change.scale && change.contentOffset);
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 2.5);
    expectNear(viewport.documentPoint(about), before);
    EXPECT_FALSE(viewport.autoScales());

    viewport.setViewSize({400, 800});  // no longer follows the fit
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 2.5);
    viewport.zoom(40, about);
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 16);
}

TEST(PDFPaneViewport, AutoScalingKeepsTheFitThroughResizes) {
    PDFPaneViewport viewport;
    viewport.setLayout(pages(3));
    viewport.setViewSize({310, 500});
    viewport.setAutoScales(true);
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 0.5);
    const PDFViewportChange change = viewport.setViewSize({930, 500});
    EXPECT_TRUE(change.scale && change.bounds);
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 1.5);
    EXPECT_DOUBLE_EQ(viewport.pixelScale(2), 3);
    EXPECT_DOUBLE_EQ(viewport.pixelScale(0.5), 1);  // at least one pixel per point
}

TEST(PDFPaneViewport, OffsetsAreClampedBetweenTheInsetsAndShortContentIsCentred) {
    PDFPaneViewport viewport = viewportAtScaleOne(3, {400, 600});  // document 620 × 2404.5
    viewport.setInsets(50, 30);

    viewport.setContentOffset({-1000, -1000});
    expectNear(viewport.contentOffset(), {0, -50});
    EXPECT_DOUBLE_EQ(viewport.visibleRect().minY(), 0);

    viewport.setContentOffset({1e6, 1e6});
    expectNear(viewport.contentOffset(), {220, 2404.5 - 600 + 30});
    EXPECT_DOUBLE_EQ(viewport.visibleRect().maxY(), 2404.5);

    EXPECT_TRUE(viewport.setScaleFactor(0.2).scale);  // held at the minimum scale of 0.25
    EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 0.25);
    viewport.setMinScaleFactor(0.1);
    viewport.setScaleFactor(0.2);  // content 124 × 480.9 in a visible area of 400 × 520
    expectNear(viewport.contentOffset(), {-(400 - 124) / 2.0, -50 - (520 - 480.9) / 2});
}

TEST(PDFPaneViewport, GoingToAPagePutsItsSlotAtTheTop) {
    PDFPaneViewport viewport = viewportAtScaleOne(5);
    viewport.setInsets(40, 0);
    const PDFViewportChange change = viewport.goTo(1);
    EXPECT_TRUE(change.currentPage && change.contentOffset);
    EXPECT_DOUBLE_EQ(viewport.visibleRect().minY(), 801.5);
    EXPECT_EQ(viewport.currentPage(), 1);

    PDFPaneViewport spreads;
    spreads.setLayout(pages(5, PDFDisplayMode::twoUp));
    spreads.setViewSize({1000, 700});
    spreads.setAutoScales(true);
    spreads.goTo(3);
    EXPECT_EQ(spreads.layout().shownSpread(), 1);
    EXPECT_EQ(spreads.currentPage(), 2);
    EXPECT_EQ(spreads.visiblePages(), (std::vector<int>{2, 3}));
}

TEST(PDFPaneViewport, GoingToARectangleScrollsTheLeast) {
    PDFPaneViewport viewport = viewportAtScaleOne(5);  // visible 620 × 800, page 1 at y 806.25
    struct Step {
        const char* name;
        Rect rect;
        int page;
        double top;  // the visible area's top afterwards
    };
    const std::vector<Step> steps = {
        {"below: its bottom comes to the bottom", Rect(100, 100, 50, 50), 1, 806.25 + 150 - 800},
        {"in view: nothing moves", Rect(100, 120, 50, 20), 1, 156.25},
        {"above: its top comes to the top", Rect(0, 10, 10, 10), 0, 14.75},
        {"taller than the view: its top", Rect(0, 0, 10, 900), 1, 806.25},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        viewport.goTo(step.rect, step.page);
        EXPECT_DOUBLE_EQ(viewport.visibleRect().minY(), step.top);
    }
    EXPECT_FALSE(viewport.goTo(Rect(0, 0, 10, 10), 1).any());
}

TEST(PDFPaneViewport, APinchPastTheLimitShowsARubberBandAndSettles) {
    for (const bool bounces : {true, false}) {
        SCOPED_TRACE(bounces ? "bouncing" : "not bouncing");
        PDFPaneViewport viewport = viewportAtScaleOne(5);
        viewport.setBouncesZoom(bounces);
        viewport.beginPinch(t0);
        EXPECT_TRUE(viewport.isZooming());
        viewport.pinch(20, {300, 300}, t0 + 10ms);
        if (bounces) {
            EXPECT_GT(viewport.scaleFactor(), 16);
            EXPECT_LT(viewport.scaleFactor(), 20);
        } else {
            EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 16);
        }
        viewport.endPinch(t0 + 20ms);
        EXPECT_FALSE(viewport.isZooming());
        EXPECT_EQ(viewport.isZoomBouncing(), bounces);
        for (auto t = t0 + 36ms; viewport.isZoomBouncing(); t += 16ms) {
            ASSERT_LT(t, t0 + 2s);
            viewport.advance(t);
        }
        EXPECT_DOUBLE_EQ(viewport.scaleFactor(), 16);
    }
}

TEST(PDFPaneViewport, AFlickComesToRest) {
    PDFPaneViewport viewport = viewportAtScaleOne(30);
    viewport.beginDrag({300, 700}, t0);
    for (int i = 1; i <= 10; ++i) viewport.drag({300, 700.0 - 10 * i}, t0 + i * 10ms);  // 1000 points per second
    viewport.endDrag(t0 + 100ms);
    ASSERT_TRUE(viewport.isDecelerating());
    const double released = viewport.contentOffset().y;
    auto t = t0 + 100ms;
    while (viewport.isDecelerating()) {
        t += 16ms;
        ASSERT_LT(t, t0 + 5s);
        viewport.advance(t);
    }
    // From 1000 down to the stop speed of 10 points per second at 0.998 per millisecond.
    EXPECT_NEAR(viewport.contentOffset().y - released, 990 / (-1000 * std::log(0.998)), 0.01);
    EXPECT_LT(t - t0, 2500ms);
    EXPECT_FALSE(viewport.advance(t + 16ms).any());

    // A flick toward the end stops there.
    viewport.goTo(29);
    viewport.beginDrag({300, 700}, t + 1s);
    viewport.drag({300, 600}, t + 1s + 20ms);
    viewport.endDrag(t + 1s + 20ms);
    viewport.advance(t + 1s + 500ms);
    EXPECT_FALSE(viewport.isDecelerating());
    EXPECT_DOUBLE_EQ(viewport.visibleRect().maxY(), viewport.layout().documentSize().height);
}

TEST(PDFPaneViewport, SamplesAtOneInstantGiveNoFlickAndRepeatedFramesChangeNothing) {
    PDFPaneViewport viewport = viewportAtScaleOne(30);
    viewport.beginDrag({300, 700}, t0);
    viewport.drag({300, 650}, t0);
    viewport.drag({300, 600}, t0);
    viewport.endDrag(t0);
    EXPECT_DOUBLE_EQ(viewport.contentOffset().y, 100);  // the drag itself still moves
    EXPECT_FALSE(viewport.isDecelerating());

    viewport.beginDrag({300, 700}, t0 + 1s);
    viewport.drag({300, 690}, t0 + 1s + 10ms);
    viewport.drag({300, 680}, t0 + 1s + 20ms);
    viewport.endDrag(t0 + 1s + 20ms);
    ASSERT_TRUE(viewport.isDecelerating());
    EXPECT_TRUE(viewport.advance(t0 + 1s + 100ms).contentOffset);
    const Point offset = viewport.contentOffset();
    EXPECT_FALSE(viewport.advance(t0 + 1s + 100ms).any());
    EXPECT_FALSE(viewport.advance(t0 + 1s + 50ms).any());
    EXPECT_EQ(viewport.contentOffset(), offset);
}

TEST(PDFPaneViewport, FlickSpeedIsClamped) {
    PDFPaneViewport viewport = viewportAtScaleOne(300);
    viewport.beginDrag({300, 700}, t0);
    viewport.drag({300, 0}, t0 + 1ms);  // 700 000 points per second
    viewport.endDrag(t0 + 1ms);
    const double released = viewport.contentOffset().y;
    viewport.advance(t0 + 10s);
    EXPECT_FALSE(viewport.isDecelerating());
    EXPECT_NEAR(viewport.contentOffset().y - released, (10'000 - 10) / (-1000 * std::log(0.998)), 0.01);
}

TEST(PDFPaneViewport, AnimatedMovesFollowTheirCurve) {
    const CubicBezierTiming pageTurn(0.215, 0.61, 0.355, 1);
    EXPECT_DOUBLE_EQ(pageTurn.progress(0), 0);
    EXPECT_DOUBLE_EQ(pageTurn.progress(1), 1);
    EXPECT_NEAR(CubicBezierTiming::linear().progress(0.3), 0.3, 1e-6);
    double previous = 0;
    for (double t = 0.05; t <= 1; t += 0.05) {
        EXPECT_GE(pageTurn.progress(t), previous);
        previous = pageTurn.progress(t);
    }

    PDFPaneViewport viewport = viewportAtScaleOne(5);
    viewport.animateTo({0, 1000}, 320ms, pageTurn, t0);
    EXPECT_TRUE(viewport.isAnimating());
    viewport.advance(t0 + 160ms);
    EXPECT_NEAR(viewport.contentOffset().y, 1000 * pageTurn.progress(0.5), 1e-6);
    EXPECT_GT(viewport.contentOffset().y, 500);  // the curve eases out
    viewport.advance(t0 + 320ms);
    EXPECT_DOUBLE_EQ(viewport.contentOffset().y, 1000);
    EXPECT_FALSE(viewport.isAnimating());
}

TEST(PDFPaneViewport, WheelNotchesAndPixelDeltasScroll) {
    PDFPaneViewport viewport = viewportAtScaleOne(5);
    viewport.wheel({0, -120});
    EXPECT_DOUBLE_EQ(viewport.contentOffset().y, 48);
    viewport.wheel({0, -60});
    EXPECT_DOUBLE_EQ(viewport.contentOffset().y, 72);
    viewport.scrollByPixels({0, 12});
    EXPECT_DOUBLE_EQ(viewport.contentOffset().y, 60);
}

TEST(PDFPaneViewport, ScrollingAcrossAGapReportsOnePageChange) {
    PDFPaneViewport viewport = viewportAtScaleOne(5);
    int pageChanges = 0;
    for (int step = 0; step < 100; ++step) pageChanges += viewport.scrollBy(0, 10).currentPage;
    EXPECT_EQ(pageChanges, 1);
    EXPECT_EQ(viewport.currentPage(), 1);
}

TEST(PDFPaneViewport, ViewPointsMapToPointsOnPagesAndBack) {
    PDFPaneViewport viewport = viewportAtScaleOne(5);
    viewport.zoom(2, {0, 0});
    viewport.scrollBy(0, 1500);
    const auto onPage = viewport.pagePoint({200, 300}, false);
    ASSERT_TRUE(onPage.has_value());
    EXPECT_EQ(onPage->pageIndex, 1);
    expectNear(onPage->point, {200 / 2.0 - 4, (300 + 1500) / 2.0 - 806.25});
    expectNear(*viewport.viewPoint(*onPage), {200, 300});
    EXPECT_EQ(viewport.pagePoint({200, 800 * 2 - 1500}, false), std::nullopt);  // document y 800, between pages
    EXPECT_EQ(viewport.viewPoint(PDFPagePoint{7, {}}), std::nullopt);
}

}  // namespace
}  // namespace quillar
