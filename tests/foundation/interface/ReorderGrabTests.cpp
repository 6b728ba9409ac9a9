#include <gtest/gtest.h>

#include "Quillar/foundation/interface/ReorderGrabHandle.h"

namespace quillar {
namespace {

using namespace std::chrono_literals;

// Drives a handle with synthetic touches on a manual main queue and records what the caller hears.
struct GrabHarness {
    ManualMainQueue queue;
    ReorderGrabHandle handle{&queue};
    std::vector<std::string> events;
    bool acceptLift = true;
    int haptics = 0;

    GrabHarness() {
        ReorderGrabHandlers h;
        h.tap = [this] { events.push_back("tap"); };
        h.began = [this] {
            events.push_back("began");
            return acceptLift;
        };
        h.moved = [this](platform::Size t) { events.push_back("moved " + text(t)); };
        h.ended = [this](platform::Size t) { events.push_back("ended " + text(t)); };
        h.cancelled = [this] { events.push_back("cancelled"); };
        handle.setHandlers(h);
        handle.setLiftFeedback([this] { ++haptics; });
    }

    static std::string text(platform::Size t) {
        return std::to_string(int(t.width)) + "," + std::to_string(int(t.height));
    }
    static GrabTouch at(double x, double y, TouchKind kind = TouchKind::finger, std::uint64_t id = 1) {
        return {id, {x, y}, kind};
    }
    void down(GrabTouch t, bool button = false) { handle.touchesBegan({t}, button); }
    void move(GrabTouch t) { handle.touchesMoved({t}); }
    void up(GrabTouch t) { handle.touchesEnded({t}); }
};

using Events = std::vector<std::string>;

TEST(ReorderGrab, AFingerRestingBrieflyThenLiftingIsATap) {
    GrabHarness g;
    g.down(GrabHarness::at(100, 100));
    g.queue.advance(300ms);
    g.up(GrabHarness::at(100, 100));
    g.queue.advance(1s);
    EXPECT_EQ(g.events, Events{"tap"});
}

TEST(ReorderGrab, AFingerMovingBeforeTheHoldIsLeftToScrolling) {
    GrabHarness g;
    g.down(GrabHarness::at(100, 100));
    g.queue.advance(200ms);
    g.move(GrabHarness::at(100, 111));
    g.queue.advance(1s);  // the hold timer no longer matters
    g.move(GrabHarness::at(100, 150));
    g.up(GrabHarness::at(100, 150));
    EXPECT_TRUE(g.events.empty());
    EXPECT_EQ(g.handle.recognizer().state(), GestureState::possible);  // ready for the next touch
}

TEST(ReorderGrab, AHeldFingerLiftsWithOneHapticThenMovesAndDrops) {
    GrabHarness g;
    g.down(GrabHarness::at(100, 100));
    g.move(GrabHarness::at(103, 104));  // within the slop
    g.queue.advance(400ms);
    g.move(GrabHarness::at(110, 140));
    g.move(GrabHarness::at(120, 160));
    g.up(GrabHarness::at(120, 160));
    EXPECT_EQ(g.events, (Events{"began", "moved 10,40", "moved 20,60", "ended 20,60"}));
    EXPECT_EQ(g.haptics, 1);
}

TEST(ReorderGrab, APointerDragBeginsAtOnceWithoutHaptic) {
    GrabHarness g;
    g.down(GrabHarness::at(10, 10, TouchKind::pointer), true);
    g.move(GrabHarness::at(20, 10, TouchKind::pointer));  // exactly 10 points: not yet
    EXPECT_TRUE(g.events.empty());
    g.move(GrabHarness::at(21, 10, TouchKind::pointer));
    g.up(GrabHarness::at(21, 10, TouchKind::pointer));
    EXPECT_EQ(g.events, (Events{"began", "ended 11,0"}));
    EXPECT_EQ(g.haptics, 0);

    GrabHarness click;
    click.down(GrabHarness::at(10, 10, TouchKind::pointer), true);
    click.queue.advance(2s);  // a pointer never lifts by holding
    click.up(GrabHarness::at(10, 10, TouchKind::pointer));
    EXPECT_EQ(click.events, Events{"tap"});
}

TEST(ReorderGrab, ASecondFingerFailsTheGestureBeforeTheLiftAndIsIgnoredAfter) {
    GrabHarness before;
    before.down(GrabHarness::at(0, 0));
    before.down(GrabHarness::at(50, 0, TouchKind::finger, 2));
    before.queue.advance(1s);
    before.up(GrabHarness::at(0, 0));
    EXPECT_TRUE(before.events.empty());

    GrabHarness after;
    after.down(GrabHarness::at(0, 0));
    after.queue.advance(400ms);
    after.down(GrabHarness::at(50, 0, TouchKind::finger, 2));
    after.move(GrabHarness::at(0, 30));
    after.up(GrabHarness::at(0, 30));
    EXPECT_EQ(after.events, (Events{"began", "moved 0,30", "ended 0,30"}));
}

TEST(ReorderGrab, ARefusedLiftIsSilentAndACancelledDragReportsCancel) {
    GrabHarness refused;
    refused.acceptLift = false;
    refused.down(GrabHarness::at(0, 0));
    refused.queue.advance(400ms);
    refused.move(GrabHarness::at(0, 40));
    refused.up(GrabHarness::at(0, 40));
    EXPECT_EQ(refused.events, Events{"began"});
    EXPECT_EQ(refused.haptics, 0);

    GrabHarness taken;
    taken.down(GrabHarness::at(0, 0));
    taken.queue.advance(400ms);
    taken.handle.cancelTrackedTouch();
    EXPECT_EQ(taken.events, (Events{"began", "cancelled"}));
    EXPECT_FALSE(taken.handle.isLifted());
}

TEST(ReorderGrab, HolesLetTouchesThrough) {
    GrabHarness g;
    g.handle.setHoles({platform::Rect(80, 0, 20, 40)});
    const platform::Rect bounds(0, 0, 100, 40);
    EXPECT_TRUE(g.handle.takesTouchAt({10, 10}, bounds));
    EXPECT_FALSE(g.handle.takesTouchAt({85, 10}, bounds));
    EXPECT_FALSE(g.handle.takesTouchAt({150, 10}, bounds));
}

TEST(ReorderGrab, ReorderInputRawValues) {
    EXPECT_EQ(reorderInputFromRaw("menu"), ReorderInput::menu);
    EXPECT_EQ(rawValue(ReorderInput::accessibility), "accessibility");
    EXPECT_FALSE(reorderInputFromRaw("Drag").has_value());
}

}  // namespace
}  // namespace quillar
