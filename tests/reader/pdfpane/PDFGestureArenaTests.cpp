#include <gtest/gtest.h>

#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"
#include "Quillar/reader/pdfpane/gestures/PDFLongPressRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPanRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFPinchRecognizer.h"
#include "Quillar/reader/pdfpane/gestures/PDFTapRecognizer.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

const TimePoint t0 = TimePoint(std::chrono::seconds(1700000000));

const char* stateName(GestureState state) {
    switch (state) {
        case GestureState::possible: return "possible";
        case GestureState::began: return "began";
        case GestureState::changed: return "changed";
        case GestureState::ended: return "ended";
        case GestureState::cancelled: return "cancelled";
        case GestureState::failed: return "failed";
    }
    return "?";
}

// Feeds an arena synthetic pointer input at times relative to t0 and records every state change as "name state".
struct ArenaHarness {
    PDFGestureArena arena;
    Log log;
    std::function<void(PDFGestureRecognizer&)> onChange;

    template <class Recognizer>
    Recognizer& add(const std::string& name) {
        Recognizer& r = arena.add<Recognizer>();
        r.setName(name);
        r.onStateChange([this](PDFGestureRecognizer& g) {
            if (log.empty() || log.back() != g.name() + " " + stateName(g.state()) || g.state() != GestureState::changed)
                log.push_back(g.name() + " " + stateName(g.state()));
            if (onChange) onChange(g);
        });
        return r;
    }

    void send(PDFPointerPhase phase, std::uint64_t id, Point at, Duration after,
              PDFPointerDevice device = PDFPointerDevice::mouse) {
        const unsigned buttons = phase == PDFPointerPhase::hovered ? 0 : PDFPointerButtons::primary;
        arena.handle({.id = id, .phase = phase, .viewPoint = at, .time = t0 + after, .device = device,
                      .buttons = buttons});
    }
    void press(std::uint64_t id, Point at, Duration after, PDFPointerDevice device = PDFPointerDevice::mouse) {
        send(PDFPointerPhase::pressed, id, at, after, device);
    }
    void move(std::uint64_t id, Point at, Duration after, PDFPointerDevice device = PDFPointerDevice::mouse) {
        send(PDFPointerPhase::moved, id, at, after, device);
    }
    void release(std::uint64_t id, Point at, Duration after, PDFPointerDevice device = PDFPointerDevice::mouse) {
        send(PDFPointerPhase::released, id, at, after, device);
    }
    void tap(std::uint64_t id, Point at, Duration after, PDFPointerDevice device = PDFPointerDevice::mouse) {
        press(id, at, after, device);
        release(id, at, after + 80ms, device);
    }
    // A one-finger drag from `from`, 10 points right every 10 ms for `steps` steps.
    void drag(std::uint64_t id, Point from, Duration after, int steps,
              PDFPointerDevice device = PDFPointerDevice::mouse) {
        press(id, from, after, device);
        for (int i = 1; i <= steps; ++i) move(id, {from.x + 10 * i, from.y}, after + i * 10ms, device);
    }
    void advance(Duration after) { arena.advance(t0 + after); }
};

// Answers the arena's questions from a few switches.
struct SwitchDelegate : PDFGestureDelegate {
    bool simultaneous = false;
    PDFGestureRecognizer* waitedFor = nullptr;  // every other recogniser waits for this one

    bool shouldRecognizeSimultaneously(PDFGestureRecognizer&, PDFGestureRecognizer&) override { return simultaneous; }
    bool shouldBeRequiredToFail(PDFGestureRecognizer& r, PDFGestureRecognizer&) override { return &r == waitedFor; }
};

TEST(PDFGestureArena, ATapThatWaitsForADoubleTapFiresOnlyOnceThatHasFailed) {
    struct Sequence {
        const char* name;
        std::function<void(ArenaHarness&)> input;
        Log log;
    };
    const std::vector<Sequence> sequences = {
        {"one tap: the single fires 0.35 s after the lift",
         [](ArenaHarness& h) {
             h.tap(1, {100, 100}, 0ms);  // lifts at 80 ms
             h.advance(429ms);
             EXPECT_EQ(h.log, Log{});
             EXPECT_EQ(h.arena.nextDeadline(), t0 + 430ms);
             h.advance(430ms);
         },
         {"double failed", "single ended"}},
        {"two taps: only the double fires",
         [](ArenaHarness& h) {
             h.tap(1, {100, 100}, 0ms);
             h.tap(2, {120, 110}, 200ms);
             h.advance(2s);
         },
         {"double ended", "single failed"}},
        {"a second press too late is a tap of its own",
         [](ArenaHarness& h) {
             h.tap(1, {100, 100}, 0ms);
             h.tap(2, {100, 100}, 500ms);
             h.advance(2s);
         },
         {"double failed", "single ended", "double failed", "single ended"}},
        {"a second press too far away makes the first a single tap",
         [](ArenaHarness& h) {
             h.tap(1, {100, 100}, 0ms);
             h.press(2, {150, 100}, 200ms);
         },
         {"double failed", "single ended"}},
        {"a press that slides past the slop is no tap",
         [](ArenaHarness& h) {
             h.press(1, {100, 100}, 0ms);
             h.move(1, {111, 100}, 30ms);
             h.release(1, {111, 100}, 60ms);
             h.advance(2s);
         },
         {"single failed", "double failed"}},
    };
    for (const Sequence& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        ArenaHarness h;
        auto& single = h.add<PDFTapRecognizer>("single");
        auto& double_ = h.add<PDFTapRecognizer>("double");
        double_.setNumberOfTapsRequired(2);
        ASSERT_TRUE(single.requireToFail(double_));
        sequence.input(h);
        EXPECT_EQ(h.log, sequence.log);
    }
}

TEST(PDFGestureArena, APanAndAPinchThatAllowEachOtherBothRun) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        ArenaHarness h;
        SwitchDelegate delegate;
        delegate.simultaneous = allowed;
        auto& pan = h.add<PDFPanRecognizer>("pan");
        auto& pinch = h.add<PDFPinchRecognizer>("pinch");
        pan.setDelegate(&delegate);
        pinch.setDelegate(&delegate);

        h.press(1, {100, 100}, 0ms, PDFPointerDevice::touchScreen);
        h.press(2, {200, 100}, 5ms, PDFPointerDevice::touchScreen);
        h.move(1, {90, 120}, 20ms, PDFPointerDevice::touchScreen);
        h.move(2, {210, 120}, 25ms, PDFPointerDevice::touchScreen);
        if (allowed) {
            EXPECT_EQ(h.log, (Log{"pan began", "pinch began", "pan changed", "pinch changed"}));
            EXPECT_NEAR(pinch.scale(), 1.2, 1e-9);
            EXPECT_EQ(pan.translation(), (Point{0, 20}));
        } else {
            EXPECT_EQ(h.log, (Log{"pan began", "pinch failed", "pan changed"}));
        }
        h.release(1, {90, 120}, 40ms, PDFPointerDevice::touchScreen);
        h.release(2, {210, 120}, 45ms, PDFPointerDevice::touchScreen);
        EXPECT_EQ(pan.state(), GestureState::possible);  // reset for the next gesture
    }
}

TEST(PDFGestureArena, TapsAndPansCountTheirTouches) {
    ArenaHarness h;
    auto& twoFingerTap = h.add<PDFTapRecognizer>("two-finger tap");
    twoFingerTap.setNumberOfTouchesRequired(2);
    h.tap(1, {100, 100}, 0ms, PDFPointerDevice::touchScreen);
    h.press(2, {100, 100}, 1s, PDFPointerDevice::touchScreen);
    h.press(3, {140, 100}, 1s + 20ms, PDFPointerDevice::touchScreen);
    h.release(2, {100, 100}, 1s + 60ms, PDFPointerDevice::touchScreen);
    h.release(3, {140, 100}, 1s + 70ms, PDFPointerDevice::touchScreen);
    EXPECT_EQ(h.log, (Log{"two-finger tap failed", "two-finger tap ended"}));
    EXPECT_EQ(twoFingerTap.location(), (Point{140, 100}));

    // Two fingers spreading apart: a one-finger pan follows the first only, a two-finger pan their centroid.
    ArenaHarness spread;
    SwitchDelegate both;
    both.simultaneous = true;
    auto& oneFinger = spread.add<PDFPanRecognizer>("one");
    oneFinger.setMaximumNumberOfTouches(1);
    auto& twoFingers = spread.add<PDFPanRecognizer>("two");
    twoFingers.setMinimumNumberOfTouches(2);
    oneFinger.setDelegate(&both);
    spread.press(1, {100, 100}, 0ms, PDFPointerDevice::touchScreen);
    spread.press(2, {200, 100}, 0ms, PDFPointerDevice::touchScreen);
    spread.move(1, {80, 130}, 20ms, PDFPointerDevice::touchScreen);
    spread.move(2, {220, 130}, 20ms, PDFPointerDevice::touchScreen);
    EXPECT_EQ(oneFinger.translation(), (Point{-20, 30}));
    EXPECT_EQ(twoFingers.translation(), (Point{0, 30}));
    EXPECT_EQ(spread.log, (Log{"one began", "two began", "two changed"}));  // the second finger moves "two" only
}

TEST(PDFGestureArena, ANativeZoomDrivesAPinch) {
    ArenaHarness h;
    auto& pinch = h.add<PDFPinchRecognizer>("pinch");
    h.add<PDFTapRecognizer>("tap");
    for (const auto& [phase, magnification] : std::vector<std::pair<PDFPointerPhase, double>>{
             {PDFPointerPhase::zoomBegan, 0}, {PDFPointerPhase::zoomChanged, 0.25}, {PDFPointerPhase::zoomChanged, 0.2},
             {PDFPointerPhase::zoomChanged, -2}}) {
        h.arena.handle({.id = 9, .phase = phase, .viewPoint = {50, 50}, .time = t0, .device = PDFPointerDevice::touchpad,
                        .magnification = magnification});
    }
    EXPECT_DOUBLE_EQ(pinch.scale(), 1.5);  // a step that would turn the scale over is dropped
    h.arena.handle({.id = 9, .phase = PDFPointerPhase::zoomEnded, .time = t0, .device = PDFPointerDevice::touchpad});
    EXPECT_EQ(h.log, (Log{"pinch began", "pinch changed", "pinch ended"}));
}

TEST(PDFGestureArena, ALongPressFiresAfterItsHoldWithinItsMovement) {
    struct Case {
        const char* name;
        double movement;
        Log log;
    };
    for (const Case& c : {Case{"within 24 points", 20, {"press began", "press ended"}},
                          Case{"past 24 points", 30, {"press failed"}}}) {
        SCOPED_TRACE(c.name);
        ArenaHarness h;
        auto& press = h.add<PDFLongPressRecognizer>("press");
        press.setMinimumPressDuration(550ms);
        press.setAllowableMovement(24);
        h.press(1, {100, 100}, 0ms, PDFPointerDevice::stylus);
        h.move(1, {100, 100 + c.movement}, 100ms, PDFPointerDevice::stylus);
        h.advance(549ms);
        EXPECT_EQ(press.state(), c.log.size() == 1 ? GestureState::failed : GestureState::possible);
        h.advance(550ms);
        h.release(1, {100, 100 + c.movement}, 700ms, PDFPointerDevice::stylus);
        EXPECT_EQ(h.log, c.log);
    }

    ArenaHarness h;
    h.add<PDFLongPressRecognizer>("press");
    h.tap(1, {100, 100}, 0ms);  // lifted before the default half second
    h.advance(1s);
    EXPECT_EQ(h.log, Log{"press failed"});
}

TEST(PDFGestureArena, RecognisersHearOnlyTheTouchTypesTheyAllow) {
    ArenaHarness h;
    auto& fingerTap = h.add<PDFTapRecognizer>("tap");
    fingerTap.setAllowedTouchTypes({PDFTouchType::direct});
    auto& penPan = h.add<PDFPanRecognizer>("pan");
    penPan.setAllowedTouchTypes({PDFTouchType::pencil});
    SwitchDelegate both;
    both.simultaneous = true;
    fingerTap.setDelegate(&both);
    penPan.setDelegate(&both);

    h.tap(1, {100, 100}, 0ms, PDFPointerDevice::stylus);
    EXPECT_EQ(h.log, Log{"pan failed"});  // the pen reached the pan only, which did not move
    h.log.clear();
    h.drag(2, {100, 100}, 200ms, 3, PDFPointerDevice::mouse);
    h.release(2, {130, 100}, 300ms);
    EXPECT_EQ(h.log, Log{"tap failed"});  // the mouse reached the tap only
    h.log.clear();
    h.tap(3, {100, 100}, 1s, PDFPointerDevice::touchpad);
    h.drag(4, {100, 100}, 2s, 3, PDFPointerDevice::stylus);
    EXPECT_EQ(h.log, (Log{"tap ended", "pan began", "pan changed"}));

    // Hover reaches only a recogniser that lists the indirect pointer.
    struct HoverCounter : PDFGestureRecognizer {
        HoverCounter() : PDFGestureRecognizer("hover") {}
        int hovers = 0;
        void hovered(const PDFPointerEvent&) override { ++hovers; }
    };
    auto& listening = h.arena.add<HoverCounter>();
    listening.setAllowedTouchTypes({PDFTouchType::indirectPointer});
    auto& deaf = h.arena.add<HoverCounter>();
    h.send(PDFPointerPhase::hovered, 5, {10, 10}, 3s);
    h.send(PDFPointerPhase::hovered, 5, {20, 10}, 3s + 10ms, PDFPointerDevice::stylus);
    EXPECT_EQ(listening.hovers, 2);
    EXPECT_EQ(deaf.hovers, 0);
}

TEST(PDFGestureArena, DisablingAPanMidDragCancelsIt) {
    ArenaHarness h;
    auto& pan = h.add<PDFPanRecognizer>("pan");
    std::vector<std::uint64_t> cancelledInView;
    h.arena.onTouchesCancelledInView([&](const std::vector<std::uint64_t>& ids) { cancelledInView = ids; });
    h.drag(1, {100, 100}, 0ms, 3);
    EXPECT_EQ(cancelledInView, std::vector<std::uint64_t>{1});
    pan.setEnabled(false);
    h.move(1, {200, 100}, 50ms);
    h.release(1, {200, 100}, 60ms);
    EXPECT_EQ(h.log, (Log{"pan began", "pan changed", "pan cancelled"}));

    h.log.clear();
    pan.setEnabled(true);
    Point endVelocity;
    h.onChange = [&](PDFGestureRecognizer&) {
        if (pan.state() == GestureState::ended) endVelocity = pan.velocity();
    };
    h.drag(2, {100, 100}, 1s, 2);
    h.release(2, {120, 100}, 1s + 30ms);
    EXPECT_EQ(h.log, (Log{"pan began", "pan changed", "pan ended"}));
    EXPECT_NEAR(endVelocity.x, 1000, 1e-6);  // 10 points every 10 ms
}

TEST(PDFGestureArena, AFailureRequirementThatWouldCloseACycleIsRefusedAndLogged) {
    test::IsolatedAppFolders folders;
    DiagnosticsLog::resetForTesting();
    ArenaHarness h;
    auto& a = h.add<PDFTapRecognizer>("a");
    auto& b = h.add<PDFTapRecognizer>("b");
    auto& c = h.add<PDFTapRecognizer>("c");
    EXPECT_TRUE(a.requireToFail(b));
    EXPECT_TRUE(b.requireToFail(c));
    EXPECT_FALSE(c.requireToFail(a));
    EXPECT_FALSE(b.requireToFail(a));
    EXPECT_FALSE(a.requireToFail(a));
    EXPECT_TRUE(c.failureRequirements().empty());
    const auto lines = DiagnosticsLog::recentLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("refused to make gesture") != std::string::npos; }),
              3);
    DiagnosticsLog::resetForTesting();
}

TEST(PDFGestureArena, RecognisersReadyAndWaitingForEachOtherDoNotWaitForEver) {
    test::IsolatedAppFolders folders;
    DiagnosticsLog::resetForTesting();
    // Each delegate asks every other recogniser to wait for its own.
    ArenaHarness h;
    SwitchDelegate panFirst, pressFirst;
    auto& pan = h.add<PDFPanRecognizer>("pan");
    auto& press = h.add<PDFLongPressRecognizer>("press");
    panFirst.waitedFor = &pan;
    pressFirst.waitedFor = &press;
    pan.setDelegate(&panFirst);
    press.setDelegate(&pressFirst);

    h.press(1, {100, 100}, 0ms);
    h.advance(600ms);  // the press is ready and waits for the pan
    EXPECT_EQ(h.log, Log{});
    h.move(1, {100, 112}, 700ms);  // past the pan's threshold: the pan is ready too
    h.move(1, {100, 115}, 710ms);
    EXPECT_EQ(h.log, (Log{"pan began", "press failed", "pan changed"}));
    const auto lines = DiagnosticsLog::recentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("went on without waiting") != std::string::npos; }));
    DiagnosticsLog::resetForTesting();
}

}  // namespace
}  // namespace quillar
