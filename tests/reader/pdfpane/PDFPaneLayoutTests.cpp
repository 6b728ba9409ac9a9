#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/reader/pdfpane/layout/PDFPaneLayout.h"

namespace quillar {
namespace {

constexpr Size portrait{612, 792};
constexpr Size landscape{792, 612};
// The reader's two layouts: continuous pages with thin rules, and spreads side by side.
constexpr PDFPageBreakMargins rules{4.75, 4, 4.75, 4};
constexpr PDFPageBreakMargins sides{0, 6, 0, 6};

using Frames = std::vector<std::optional<Point>>;  // page frame origins; sizes are the pages' own

struct LayoutCase {
    const char* name;
    PDFDisplayMode mode;
    PDFDisplayDirection direction;
    PDFPageBreakMargins margins;
    std::vector<Size> pages;
    int shownSpread;
    Frames origins;
    Size document;
};

TEST(PDFPaneLayout, PlacesPagesForEveryModeAndDirection) {
    using M = PDFDisplayMode;
    using D = PDFDisplayDirection;
    const std::vector<LayoutCase> cases = {
        {"continuous vertical", M::singlePageContinuous, D::vertical, rules, {portrait, portrait, portrait}, 0,
         {Point{4, 4.75}, Point{4, 806.25}, Point{4, 1607.75}}, {620, 2404.5}},
        {"continuous vertical, a landscape page widens the document", M::singlePageContinuous, D::vertical, rules,
         {portrait, landscape, portrait}, 0, {Point{94, 4.75}, Point{4, 806.25}, Point{94, 1427.75}}, {800, 2224.5}},
        {"continuous horizontal", M::singlePageContinuous, D::horizontal, sides, {portrait, portrait, portrait}, 0,
         {Point{6, 0}, Point{630, 0}, Point{1254, 0}}, {1872, 792}},
        {"continuous horizontal, a landscape page is centred across", M::singlePageContinuous, D::horizontal, sides,
         {portrait, landscape, portrait}, 0, {Point{6, 0}, Point{630, 90}, Point{1434, 0}}, {2052, 792}},
        {"two-up continuous vertical, a lone last page is centred", M::twoUpContinuous, D::vertical, rules,
         {portrait, portrait, portrait}, 0, {Point{4, 4.75}, Point{624, 4.75}, Point{314, 806.25}}, {1240, 1603}},
        {"two-up continuous horizontal", M::twoUpContinuous, D::horizontal, sides, {portrait, landscape, portrait}, 0,
         {Point{6, 0}, Point{630, 90}, Point{1434, 0}}, {2052, 792}},
        {"two-up spread {0, 1}", M::twoUp, D::horizontal, sides, {portrait, portrait, portrait}, 0,
         {Point{6, 0}, Point{630, 0}, std::nullopt}, {1248, 792}},
        {"two-up, the last spread holds one page", M::twoUp, D::horizontal, sides, {portrait, portrait, portrait}, 1,
         {std::nullopt, std::nullopt, Point{6, 0}}, {624, 792}},
        {"two-up vertical with a landscape page", M::twoUp, D::vertical, rules, {portrait, landscape}, 0,
         {Point{4, 4.75}, Point{624, 94.75}}, {1420, 801.5}},
        {"single page shows one page", M::singlePage, D::horizontal, sides, {portrait, landscape, portrait}, 1,
         {std::nullopt, Point{6, 0}, std::nullopt}, {804, 612}},
        {"single page vertical, a spread past the end shows the last", M::singlePage, D::vertical, rules,
         {portrait, portrait, portrait}, 9, {std::nullopt, std::nullopt, Point{4, 4.75}}, {620, 801.5}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PDFPaneLayout layout(c.pages, c.mode, c.direction, c.margins, c.shownSpread);
        EXPECT_EQ(layout.documentSize(), c.document);
        ASSERT_EQ(layout.pageCount(), static_cast<int>(c.origins.size()));
        for (int page = 0; page < layout.pageCount(); ++page) {
            const auto frame = layout.pageFrame(page);
            ASSERT_EQ(frame.has_value(), c.origins[page].has_value()) << "page " << page;
            if (!frame) continue;
            EXPECT_EQ(frame->origin, *c.origins[page]) << "page " << page;
            EXPECT_EQ(frame->size, c.pages[page]) << "page " << page;
        }
    }
}

TEST(PDFPaneLayout, FitsTheWidestSpreadTheTallestOrTheWholeSpread) {
    using M = PDFDisplayMode;
    using D = PDFDisplayDirection;
    const std::vector<Size> three{portrait, portrait, portrait};
    struct FitCase {
        const char* name;
        PDFPaneLayout layout;
        Size view;
        double fit;
    };
    const std::vector<FitCase> cases = {
        {"continuous vertical fits the width", {three, M::singlePageContinuous, D::vertical, rules}, {310, 100}, 0.5},
        {"continuous horizontal fits the tallest", {{portrait, landscape}, M::singlePageContinuous, D::horizontal, sides},
         {100, 396}, 0.5},
        {"a spread fits into both", {three, M::twoUp, D::horizontal, sides}, {1000, 700}, 1000.0 / 1248},
        {"a single page limited by the height", {three, M::singlePage, D::horizontal, sides}, {1000, 396}, 0.5},
        {"no pages", {}, {310, 100}, 0},
        {"no view", {three, M::singlePageContinuous, D::vertical, rules}, {0, 100}, 0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.layout.scaleFactorForSizeToFit(c.view), c.fit);
    }
}

TEST(PDFPaneLayout, UnusablePageSizesAreLaidOutAsLetterAndLongSidesAreClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PDFPaneLayout layout({{nan, 792}, {612, -1}, {0, 0}, {inf, 10}, {2e9, 10}}, PDFDisplayMode::singlePageContinuous,
                               PDFDisplayDirection::vertical, rules);
    for (int page = 0; page < 4; ++page) EXPECT_EQ(layout.displaySize(page), (Size{612, 792})) << page;
    EXPECT_EQ(layout.displaySize(4), (Size{1'000'000, 10}));
    const Size document = layout.documentSize();
    EXPECT_TRUE(std::isfinite(document.width) && std::isfinite(document.height));
    EXPECT_DOUBLE_EQ(document.width, 1'000'008);
    const double fit = layout.scaleFactorForSizeToFit({800, 600});
    EXPECT_TRUE(std::isfinite(fit) && fit > 0);
}

TEST(PDFPaneLayout, APointInAGapHitsNoPageUnlessTheNearestIsAsked) {
    const PDFPaneLayout layout({portrait, portrait, portrait}, PDFDisplayMode::singlePageContinuous,
                               PDFDisplayDirection::vertical, rules);
    // Page 0 ends at y 796.75, page 1 starts at 806.25.
    EXPECT_EQ(layout.pageIndex({300, 500}, false), 0);
    EXPECT_EQ(layout.pageIndex({300, 800}, false), std::nullopt);
    EXPECT_EQ(layout.pageIndex({2, 500}, false), std::nullopt);  // in the side margin
    struct NearestCase {
        Point at;
        int page;
    };
    for (const NearestCase& c : {NearestCase{{300, 800}, 0}, NearestCase{{300, 804}, 1},
                                 NearestCase{{300, 801.5}, 0},  // as far from both: the lower index
                                 NearestCase{{2, 500}, 0}, NearestCase{{300, -100}, 0}, NearestCase{{300, 9000}, 2},
                                 NearestCase{{-5000, 1300}, 1}}) {
        EXPECT_EQ(layout.pageIndex(c.at, true), c.page) << c.at.x << "," << c.at.y;
    }

    const PDFPaneLayout spread({portrait, portrait}, PDFDisplayMode::twoUp, PDFDisplayDirection::horizontal, sides);
    EXPECT_EQ(spread.pageIndex({620, 400}, false), std::nullopt);  // between the two pages
    EXPECT_EQ(spread.pageIndex({620, 400}, true), 0);
    EXPECT_EQ(spread.pageIndex({627, 400}, true), 1);
}

TEST(PDFPaneLayout, VisiblePagesAreThoseOverlappingTheRectangle) {
    const PDFPaneLayout layout({portrait, portrait, portrait}, PDFDisplayMode::singlePageContinuous,
                               PDFDisplayDirection::vertical, rules);
    EXPECT_EQ(layout.visiblePages(Rect(0, 700, 620, 200)), (std::vector<int>{0, 1}));
    EXPECT_EQ(layout.visiblePages(Rect(0, 797, 620, 9)), std::vector<int>{});        // the gap only
    EXPECT_EQ(layout.visiblePages(Rect(0, 796.75, 620, 9.5)), std::vector<int>{});   // touching both edges
    EXPECT_EQ(layout.visiblePages(Rect(0, 0, 620, 5000)), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(layout.visiblePages(Rect(0, 700, 3, 200)), std::vector<int>{});        // beside the pages
}

TEST(PDFPaneLayout, TheCurrentPageChangesOnceWhileScrollingAcrossAGap) {
    const PDFPaneLayout layout({portrait, portrait, portrait}, PDFDisplayMode::singlePageContinuous,
                               PDFDisplayDirection::vertical, rules);
    std::vector<int> seen;
    for (double top = 400; top <= 800; top += 0.5) {
        const int page = *layout.currentPage(Rect(0, top, 620, 400));
        if (seen.empty() || seen.back() != page) seen.push_back(page);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));

    const PDFPaneLayout spreads({portrait, portrait, portrait}, PDFDisplayMode::twoUp, PDFDisplayDirection::horizontal,
                                sides, 1);
    EXPECT_EQ(spreads.currentPage(Rect(0, 0, 10, 10)), 2);  // the shown spread's first page
    EXPECT_EQ(PDFPaneLayout().currentPage(Rect(0, 0, 10, 10)), std::nullopt);
}

}  // namespace
}  // namespace quillar
