// The Qt-free rules behind taps on the pages: the scroll test, the page tap's outcome, the annotation hit test and
// the gesture arbitration tables.
#include <gtest/gtest.h>

#include "Quillar/reader/pdfview/taps/AnnotationHitTest.h"
#include "Quillar/reader/pdfview/taps/PDFGestureArbitration.h"
#include "Quillar/reader/pdfview/taps/PageTapRule.h"

using namespace quillar;

namespace {

TextAnnotation annotation(std::string id, AnnotationKind kind, Rect rect, int page = 1) {
    TextAnnotation a;
    a.id = std::move(id);
    a.kind = kind;
    a.positions = {AnnotationPosition::fromRect(rect, page)};
    return a;
}

}  // namespace

TEST(PageTapRules, ScrollStopsAndOutcomes) {
    const struct {
        PageTapScrollState state;
        bool stops;
    } scrolls[] = {
        {{.now = 10, .lastScrollMotion = 9.86}, true},
        {{.now = 10, .lastScrollMotion = 9.84}, false},
        {{.decelerating = true, .now = 10}, true},
        {{.dragging = true, .now = 10}, true},
        {{.zoomBouncing = true, .now = 10}, true},
        {{.hasScrollView = false, .decelerating = true, .now = 10}, false},
        {{.hasScrollView = false, .now = 10, .lastScrollMotion = 9.9}, true},
    };
    for (const auto& s : scrolls) EXPECT_EQ(pageTapStopsScroll(s.state), s.stops);

    int edgeAsked = 0;
    const auto edge = [&](bool takes) {
        return [&edgeAsked, takes] {
            ++edgeAsked;
            return takes;
        };
    };
    using R = std::optional<ReaderPageTap>;
    const struct {
        PageTapFacts facts;
        bool edgeTakes;
        R report;
        bool clears;
    } cases[] = {
        {{.beganOnSelection = true, .hasSelectionNow = true, .tapOnSelection = true}, false, std::nullopt, false},
        {{.beganOnSelection = true, .hasSelectionNow = true}, false, ReaderPageTap::putSelectionAway, true},
        {{.beganOnSelection = true}, false, ReaderPageTap::putSelectionAway, false},
        {{.hasSelectionNow = true}, false, std::nullopt, false},
        {{.stopsScroll = true, .toolsIdle = true}, false, std::nullopt, false},
        {{.toolsIdle = true}, true, std::nullopt, false},
        {{.toolsIdle = true}, false, ReaderPageTap::plain, false},
        {{}, true, ReaderPageTap::plain, false},  // a tool is on: no edge turn
    };
    for (const auto& c : cases) {
        const PageTapOutcome outcome = decidePageTap(c.facts, edge(c.edgeTakes));
        EXPECT_EQ(outcome.report, c.report);
        EXPECT_EQ(outcome.clearSelection, c.clears);
    }
    EXPECT_EQ(edgeAsked, 3);
}

TEST(PageTapRules, AnnotationHits) {
    const std::vector<TextAnnotation> overlapping{annotation("wide", AnnotationKind::highlight, Rect(100, 100, 200, 20)),
                                                  annotation("narrow", AnnotationKind::highlight, Rect(150, 100, 50, 20)),
                                                  annotation("same", AnnotationKind::underline, Rect(150, 100, 50, 20))};
    EXPECT_EQ(annotationHit(overlapping, 0, {160, 110}, {}), "narrow");  // smaller wins, earlier on a tie
    EXPECT_EQ(annotationHit(overlapping, 0, {160, 110}, {"narrow"}), "same");
    EXPECT_EQ(annotationHit(overlapping, 1, {160, 110}, {}), std::nullopt);  // another page

    const std::vector<TextAnnotation> one{annotation("h", AnnotationKind::highlight, Rect(100, 100, 200, 20))};
    const struct {
        Point p;
        bool hit;
    } slack[] = {{{200, 125}, true}, {{200, 126.5}, false}, {{95, 110}, false}, {{97.5, 110}, true},
                 {{200, 94.5}, true}, {{302.5, 110}, true}};
    for (const auto& s : slack) EXPECT_EQ(annotationHit(one, 0, s.p, {}).has_value(), s.hit) << s.p.x << "," << s.p.y;

    // A free-text box turned a quarter is hit up to 6 points outside its turned outline.
    auto box = annotation("box", AnnotationKind::freeText, Rect(300, 300, 100, 40));
    box.rotation = 90;  // the turned box spans x 330…370, y 270…370
    EXPECT_TRUE(annotationHit({box}, 0, {375, 360}, {}));
    EXPECT_FALSE(annotationHit({box}, 0, {377, 360}, {}));
    EXPECT_FALSE(annotationHit({box}, 0, {395, 310}, {}));  // inside the unturned box only

    auto sticky = annotation("s", AnnotationKind::stickyNote, Rect(100, 100, 30, 30));
    auto gone = annotation("g", AnnotationKind::highlight, Rect(100, 100, 30, 30));
    gone.tombstonedAt = TimePoint{};
    EXPECT_EQ(annotationHit({sticky, gone}, 0, {110, 110}, {}), std::nullopt);
    // A position on page 0 or less counts as the first page.
    EXPECT_EQ(annotationHit({annotation("p0", AnnotationKind::highlight, Rect(0, 0, 10, 10), 0)}, 0, {5, 5}, {}),
              "p0");

    EXPECT_TRUE(isLinkOrWidgetAt({Rect(0, 0, 10, 10)}, {}, {5, 5}));
    EXPECT_TRUE(isLinkOrWidgetAt({}, {Rect(0, 0, 10, 10)}, {5, 5}));
    EXPECT_FALSE(isLinkOrWidgetAt({Rect(0, 0, 10, 10)}, {}, {15, 5}));
}

TEST(PageTapRules, GestureArbitration) {
    using A = PDFGestureArbitration;
    using G = PaneGesture;
    const auto yes = [] { return true; };
    PaneGestureModes free{.acceptsInkInput = true};
    PaneGestureFacts nothing;

    // Nothing begins without a view or on the area-highlight action bar; every touch still arrives without a view.
    EXPECT_FALSE(A::shouldBegin(G::other, {.hasView = false}, nothing));
    EXPECT_TRUE(A::shouldReceive(G::annotationMenuTap, {.hasView = false}, nothing));
    PaneGestureFacts bar{.onRectActionBar = yes};
    for (G g : {G::pageTap, G::other, G::stickyPlaceTap, G::rectHighlightDismissTap})
        EXPECT_FALSE(A::shouldBegin(g, free, bar));

    // The page tap leaves links, marks, citations, sticky notes and free text to others.
    EXPECT_TRUE(A::shouldBegin(G::pageTap, free, nothing));
    for (auto fact : {&PaneGestureFacts::linkOrWidget, &PaneGestureFacts::textAnnotation,
                      &PaneGestureFacts::citationMention, &PaneGestureFacts::stickyNote, &PaneGestureFacts::freeText,
                      &PaneGestureFacts::rectHandle}) {
        PaneGestureFacts f;
        f.*fact = yes;
        EXPECT_FALSE(A::shouldBegin(G::pageTap, free, f));
    }
    EXPECT_FALSE(A::shouldBegin(G::pageTap, {.acceptsInkInput = true, .imageAnnotationEnabled = true}, nothing));
    EXPECT_TRUE(A::shouldReceive(G::pageTap, free, nothing));

    // The page-turn pan: only at the fit and more horizontal than vertical.
    const auto pan = [&](Point v, bool fit) {
        PaneGestureFacts f;
        f.atFitScale = [fit] { return fit; };
        f.panVelocity = [v] { return std::optional<Point>(v); };
        return A::shouldBegin(G::spreadPan, free, f);
    };
    EXPECT_TRUE(pan({300, 100}, true));
    EXPECT_FALSE(pan({300, 100}, false));
    EXPECT_FALSE(pan({100, 300}, true));
    EXPECT_FALSE(pan({100, 100}, true));

    // Area mode: a press starts a new area only off existing ones; a pan moves one while free.
    const PaneGestureModes area{.acceptsInkInput = true, .rectHighlightEnabled = true};
    PaneGestureFacts onArea{.rectHighlight = yes};
    EXPECT_TRUE(A::shouldBegin(G::rectHighlightPress, area, nothing));
    EXPECT_FALSE(A::shouldBegin(G::rectHighlightPress, area, onArea));
    EXPECT_TRUE(A::shouldBegin(G::rectHighlightEditPan, area, onArea));
    EXPECT_TRUE(A::shouldBeRequiredToFail(G::rectHighlightPress, area, nothing));
    EXPECT_FALSE(A::shouldBeRequiredToFail(G::rectHighlightPress, free, nothing));

    // Simultaneity, failure requirements.
    EXPECT_TRUE(A::shouldRecognizeSimultaneously(G::pageTap, G::other));
    EXPECT_TRUE(A::shouldRecognizeSimultaneously(G::spreadPan, G::inkStrokeLongPress));
    EXPECT_FALSE(A::shouldRecognizeSimultaneously(G::other, G::annotationMenuTap));
    EXPECT_FALSE(A::shouldRecognizeSimultaneously(G::stickyDragPan, G::other));
    EXPECT_TRUE(A::shouldRequireFailure(G::pageTap, true));
    EXPECT_FALSE(A::shouldRequireFailure(G::pageTap, false));
    EXPECT_FALSE(A::shouldRequireFailure(G::annotationMenuTap, true));
    PaneGestureFacts onSticky{.stickyNote = yes};
    EXPECT_TRUE(A::shouldBeRequiredToFail(G::stickyDragPan, free, onSticky));
    EXPECT_FALSE(A::shouldBeRequiredToFail(G::stickyDragPan, {.acceptsInkInput = true, .inkEnabled = true}, onSticky));

    // The ink stroke press needs ink overlays and no area mode; the dismiss tap needs a selected area.
    PaneGestureFacts ink{.wantsInkOverlays = yes};
    EXPECT_TRUE(A::shouldBegin(G::inkStrokeLongPress, free, ink));
    EXPECT_FALSE(A::shouldBegin(G::inkStrokeLongPress, area, ink));
    EXPECT_FALSE(A::shouldBegin(G::rectHighlightDismissTap, free, nothing));
    EXPECT_TRUE(A::shouldBegin(G::rectHighlightDismissTap,
                               {.acceptsInkInput = true, .hasSelectedRectHighlight = true}, nothing));
}
