// Lifting, dragging and dropping sections of the reader's sections row, the accessibility move, the slides of the
// other sections, and the window record of where the movable sections sit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"
#include "Quillar/reader/sections/ReaderSectionsGeometry.h"
#include "Quillar/reader/sections/models/ReaderSectionsController.h"
#include "tests/support/SignalCounter.h"

namespace quillar {
namespace {

using enum ReaderSection;
using Order = std::vector<ReaderSection>;

struct Move {
    Order order;
    ReaderSection section;
    ReorderInput input;
};

// A row of 1400 points: in screen order 0–300, 300–1000 and 1000–1400.
struct Row {
    ReaderSectionsController controller;
    std::vector<Move> moves;

    explicit Row(bool rightToLeft = false, Order order = {sidebar, main, column},
                 std::set<ReaderSection> showing = {sidebar, column}) {
        controller.update(order, showing, rightToLeft);
        controller.setRowWidth(1400);
        const Rect frames[] = {{0, 0, 300, 800}, {300, 0, 700, 800}, {1000, 0, 400, 800}};
        for (std::size_t i = 0; i < controller.physical().size(); ++i)
            controller.setFrame(controller.physical()[i], frames[i]);
        controller.setOnMove([this](const Order& o, ReaderSection s, ReorderInput input) { moves.push_back({o, s, input}); });
    }

    void drag(ReaderSection section, double dx) {
        ASSERT_TRUE(controller.beginLift(section));
        controller.dragLift(section, dx / 2);
        controller.dragLift(section, dx);
        controller.dropLift(section, dx);
    }
};

TEST(ReaderSectionsController, DraggingTheSidebarPastTheMiddleOfMainMovesItInEitherDirection) {
    struct Case {
        bool rightToLeft;
        double dx;
        std::optional<Order> moved;
    };
    const Case cases[] = {
        {false, 351, Order{main, sidebar, column}},
        {false, 350, std::nullopt},  // its right edge reaches main's middle, not past it
        {false, 5000, Order{main, column, sidebar}},
        {true, -351, Order{main, sidebar, column}},
        {true, -5000, Order{main, column, sidebar}},
        {false, 0, std::nullopt},
        {false, -200, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rtl " << c.rightToLeft << " dx " << c.dx);
        Row row(c.rightToLeft);
        row.drag(sidebar, c.dx);
        EXPECT_FALSE(row.controller.lift());
        if (!c.moved) {
            EXPECT_TRUE(row.moves.empty());
            continue;
        }
        ASSERT_EQ(row.moves.size(), 1u);
        EXPECT_EQ(row.moves[0].order, *c.moved);
        EXPECT_EQ(row.moves[0].section, sidebar);
        EXPECT_EQ(row.moves[0].input, ReorderInput::drag);
    }
}

TEST(ReaderSectionsController, LiftsAreRefusedWhereNothingCanMove) {
    {
        Row row;
        EXPECT_FALSE(row.controller.beginLift(main));
        EXPECT_TRUE(row.controller.beginLift(column));
        EXPECT_FALSE(row.controller.beginLift(sidebar));  // one lift at a time
        row.controller.dragLift(sidebar, 500);           // moves of another section are ignored
        row.controller.dropLift(sidebar, 500);
        EXPECT_EQ(row.controller.lift(), (ReaderSectionLift{column, 0, 2}));
        row.controller.cancelLift();
        EXPECT_FALSE(row.controller.lift());
        EXPECT_TRUE(row.moves.empty());
    }
    {
        Row row(false, {sidebar, main, column}, {});  // main alone
        EXPECT_FALSE(row.controller.beginLift(sidebar));
    }
    {
        Row row;
        row.controller.setOnMove(nullptr);
        EXPECT_FALSE(row.controller.beginLift(sidebar));
    }
    {
        ReaderSectionsController controller;  // frames not reported yet
        controller.setOnMove([](const Order&, ReaderSection, ReorderInput) {});
        controller.update({sidebar, main, column}, {sidebar}, false);
        controller.setFrame(sidebar, {0, 0, 300, 800});
        EXPECT_FALSE(controller.beginLift(sidebar));
        controller.setFrame(main, {300, 0, 700, 800});
        EXPECT_TRUE(controller.beginLift(sidebar));
    }
}

TEST(ReaderSectionsController, TheLiftFollowsTheDragWithinTheRowAndRepublishesOnlyOnChange) {
    Row row;
    test::SignalCounter published(&row.controller, &ReaderSectionsController::liftChanged);
    ASSERT_TRUE(row.controller.beginLift(sidebar));
    EXPECT_EQ(published.count(), 1);
    row.controller.dragLift(sidebar, 120);
    EXPECT_EQ(row.controller.lift(), (ReaderSectionLift{sidebar, 120, 0}));
    row.controller.dragLift(sidebar, 120);
    EXPECT_EQ(published.count(), 2);
    // Clamped at the row's edges; the probe is then the clamped edge.
    row.controller.dragLift(sidebar, -80);
    EXPECT_EQ(row.controller.lift(), (ReaderSectionLift{sidebar, 0, 0}));
    row.controller.dragLift(sidebar, 5000);
    EXPECT_EQ(row.controller.lift(), (ReaderSectionLift{sidebar, 1100, 2}));
    row.controller.dragLift(sidebar, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(row.controller.lift(), (ReaderSectionLift{sidebar, 0, 0}));

    // Frames reported during the lift are kept but not consulted until the next one.
    row.controller.setFrame(main, {300, 0, 100, 800});
    row.controller.dragLift(sidebar, 351);
    EXPECT_EQ(row.controller.lift()->target, 1);
    EXPECT_EQ(row.controller.frames().at(main), Rect(300, 0, 100, 800));
    EXPECT_EQ(row.controller.liftFrames().at(main), Rect(300, 0, 700, 800));
}

TEST(ReaderSectionsController, HidingASectionMidDragDropsTheLiftWithoutAMove) {
    Row row;
    ASSERT_TRUE(row.controller.beginLift(sidebar));
    row.controller.dragLift(sidebar, 600);
    row.controller.update({sidebar, main, column}, {sidebar, column}, false);  // the same sections: kept
    EXPECT_TRUE(row.controller.lift());
    row.controller.update({sidebar, main, column}, {sidebar}, false);
    EXPECT_FALSE(row.controller.lift());
    row.controller.dropLift(sidebar, 600);
    EXPECT_TRUE(row.moves.empty());
}

TEST(ReaderSectionsController, TheOthersSlideToWhereTheyWouldStand) {
    const std::vector<ReaderSection> physical = {sidebar, main, column};
    const ReaderSectionFrames frames = {{sidebar, {0, 0, 300, 800}}, {main, {300, 0, 700, 800}},
                                        {column, {1000, 0, 400, 800}}};
    using Shifts = std::map<ReaderSection, double>;
    EXPECT_EQ(ReaderSectionsGeometry::liftShifts(physical, frames, sidebar, 1), (Shifts{{main, -300}, {column, 0}}));
    EXPECT_EQ(ReaderSectionsGeometry::liftShifts(physical, frames, sidebar, 0), (Shifts{{main, 0}, {column, 0}}));
    EXPECT_EQ(ReaderSectionsGeometry::liftShifts(physical, frames, sidebar, 9), (Shifts{{main, -300}, {column, -300}}));
    EXPECT_EQ(ReaderSectionsGeometry::liftShifts(physical, frames, column, -4), (Shifts{{sidebar, 400}, {main, 400}}));
    ReaderSectionFrames partial = frames;
    partial.erase(main);
    EXPECT_EQ(ReaderSectionsGeometry::liftShifts(physical, partial, sidebar, 2), (Shifts{{column, -1000}}));

    Row row;
    EXPECT_TRUE(row.controller.shifts().empty());
    ASSERT_TRUE(row.controller.beginLift(sidebar));
    row.controller.dragLift(sidebar, 400);
    EXPECT_EQ(row.controller.shifts(), (Shifts{{main, -300}, {column, 0}}));
}

TEST(ReaderSectionsController, TheAccessibilityMoveSendsASectionToTheFarEnd) {
    {
        Row row;
        row.controller.moveToEnd(sidebar, /*left:*/ false);  // lies left of main: moves right, last
        ASSERT_EQ(row.moves.size(), 1u);
        EXPECT_EQ(row.moves[0].order, (Order{main, column, sidebar}));
        EXPECT_EQ(row.moves[0].input, ReorderInput::accessibility);
    }
    {
        Row row(true);  // screen column, main, sidebar: the sidebar lies right of main
        row.controller.moveToEnd(sidebar, /*left:*/ true);
        ASSERT_EQ(row.moves.size(), 1u);
        EXPECT_EQ(row.moves[0].order, (Order{main, column, sidebar}));
    }
    {
        Row row;
        row.controller.moveToEnd(sidebar, /*left:*/ true);  // already first
        EXPECT_TRUE(row.moves.empty());
        ASSERT_TRUE(row.controller.beginLift(column));
        row.controller.moveToEnd(sidebar, false);  // not during a lift
        EXPECT_TRUE(row.moves.empty());
    }
}

TEST(ReaderSectionsController, OrderMovingPlacesAmongTheShownSections) {
    const Order order = {sidebar, main, column};
    EXPECT_EQ(ReaderSectionsGeometry::orderMoving(column, order, 0, {sidebar, main, column}), (Order{column, sidebar, main}));
    EXPECT_EQ(ReaderSectionsGeometry::orderMoving(column, order, 1, {sidebar, main, column}), (Order{sidebar, column, main}));
    // With the sidebar hidden, index 0 among the shown is before main: the hidden sidebar stays in front.
    EXPECT_EQ(ReaderSectionsGeometry::orderMoving(column, order, 1, {main, column}), (Order{sidebar, main, column}));
    EXPECT_EQ(ReaderSectionsGeometry::orderMoving(column, order, 0, {main, column}), (Order{column, sidebar, main}));
    EXPECT_EQ(ReaderSectionsGeometry::visibleSections(order, {main, column}), (Order{main, column}));
    EXPECT_EQ(ReaderSectionsGeometry::orderMovingToEnd(main, order, true), (Order{main, sidebar, column}));
}

TEST(ReaderSectionWindowFrames, PointsOverAMovableSectionAreFoundUntilTheRecordIsEmptied) {
    ReaderSectionWindowFrames::clear();
    ReaderSectionWindowFrames::set(sidebar, {0, 40, 300, 700});
    ReaderSectionWindowFrames::set(main, {300, 40, 700, 700});  // never recorded
    ReaderSectionWindowFrames::set(column, {1000, 40, 400, 700});
    EXPECT_TRUE(ReaderSectionWindowFrames::contains({10, 100}));
    EXPECT_TRUE(ReaderSectionWindowFrames::contains({1399, 739}));
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({500, 100}));
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({10, 20}));
    ReaderSectionWindowFrames::remove(sidebar);
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({10, 100}));
    ReaderSectionWindowFrames::clear();
    EXPECT_FALSE(ReaderSectionWindowFrames::contains({1200, 100}));
}

}  // namespace
}  // namespace quillar
