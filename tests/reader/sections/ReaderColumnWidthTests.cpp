// The stored widths of the sidebar and the trailing column, the trailing column's width rule, and the resizer's
// drags, steps and spoken value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/reader/sections/models/ReaderColumnResizerModel.h"
#include "Quillar/reader/sections/models/ReaderColumnWidthStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

using platform::PropertyValue;

TEST(ReaderColumnWidthStore, OnlyFiniteNumbersFrom100To2000CountWhenRead) {
    test::IsolatedAppFolders folders;
    struct Case {
        std::optional<PropertyValue> stored;
        std::optional<double> read;
    };
    const Case cases[] = {
        {PropertyValue(99.0), std::nullopt},
        {PropertyValue(2001.0), std::nullopt},
        {PropertyValue(std::string("abc")), std::nullopt},
        {PropertyValue(std::string("300")), std::nullopt},
        {PropertyValue(true), std::nullopt},
        {PropertyValue(100.0), 100.0},
        {PropertyValue(2000.0), 2000.0},
        {PropertyValue(static_cast<long long>(320)), 320.0},
        {std::nullopt, std::nullopt},
    };
    auto& defaults = platform::Defaults::standard();
    for (const Case& c : cases) {
        if (c.stored) {
            defaults.set(Preferences::Keys::readerSidebarWidth, *c.stored);
            defaults.set(Preferences::Keys::readerTrailingColumnWidth, *c.stored);
        } else {
            defaults.remove(Preferences::Keys::readerSidebarWidth);
            defaults.remove(Preferences::Keys::readerTrailingColumnWidth);
        }
        ReaderColumnWidthStore store;
        EXPECT_EQ(store.sidebar(), c.read);
        EXPECT_EQ(store.trailing(), c.read);
        EXPECT_EQ(store.sidebarValue().isNull(), !c.read);
        // Reading writes nothing back.
        EXPECT_EQ(defaults.object(Preferences::Keys::readerSidebarWidth), c.stored);
    }
}

TEST(ReaderColumnWidthStore, InvalidAndUnchangedWidthsWriteNothingAndResetsAlwaysRemoveTheKey) {
    test::IsolatedAppFolders folders;
    auto& defaults = platform::Defaults::standard();
    int writes = 0;
    defaults.addObserver([&](const std::string&) { ++writes; });
    ReaderColumnWidthStore store;
    int published = 0;
    QObject::connect(&store, &ReaderColumnWidthStore::sidebarChanged, [&] { ++published; });

    for (double invalid : {99.0, 2001.0, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(), -300.0})
        store.setSidebar(invalid);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(store.sidebar());

    store.setSidebar(280);
    store.setSidebar(280);
    EXPECT_EQ(store.sidebar(), 280.0);
    EXPECT_EQ(defaults.object(Preferences::Keys::readerSidebarWidth), PropertyValue(280.0));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(published, 1);

    store.resetSidebar();
    EXPECT_FALSE(store.sidebar());
    EXPECT_FALSE(defaults.contains(Preferences::Keys::readerSidebarWidth));
    EXPECT_EQ(published, 2);

    // A width stored by another version but unusable here is still removed by a reset of the default width.
    defaults.set(Preferences::Keys::readerTrailingColumnWidth, PropertyValue(5000.0));
    ReaderColumnWidthStore reread;
    EXPECT_FALSE(reread.trailing());
    reread.resetTrailing();
    EXPECT_FALSE(defaults.contains(Preferences::Keys::readerTrailingColumnWidth));
    reread.setTrailing(2000);
    EXPECT_EQ(Preferences::readerTrailingColumnWidth(), 2000.0);
}

TEST(ReaderColumnWidthStore, TheTrailingColumnKeepsTheReader400PointsWithin320To560) {
    struct Case {
        std::optional<double> stored;
        double readerWidth, otherColumns, width;
    };
    const Case cases[] = {
        {std::nullopt, 1000, 0, 420},  // 42 % of the reader
        {std::nullopt, 600, 0, 320},   // raised to the floor
        {std::nullopt, 2000, 0, 560},  // capped
        {500, 1000, 300, 320},         // room of 300 raised to the floor
        {500, 1200, 0, 500},
        {900, 0, 0, 560},              // not measured yet: the stored width within the bounds
        {100, 1, 0, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.value_or(-1) << " " << c.readerWidth << " " << c.otherColumns);
        EXPECT_DOUBLE_EQ(ReaderColumnWidthStore::resolvedTrailingWidth(c.stored, c.readerWidth, c.otherColumns), c.width);
    }
    EXPECT_DOUBLE_EQ(ReaderColumnWidthStore::trailingWidth(QVariant(), 1000, 0), 420);
    EXPECT_DOUBLE_EQ(ReaderColumnWidthStore::trailingWidth(QVariant(500.0), 1000, 300), 320);
}

struct Resizer {
    ReaderColumnResizerModel model;
    std::vector<double> changes, commits;

    Resizer(ReaderColumnResizerModel::Side side, double width, double minimum, double maximum, double readerWidth = 0,
            bool rightToLeft = false) {
        model.setSide(side);
        model.setWidth(width);
        model.setMinimum(minimum);
        model.setMaximum(maximum);
        model.setReaderWidth(readerWidth);
        model.setRightToLeft(rightToLeft);
        QObject::connect(&model, &ReaderColumnResizerModel::change, [this](qreal w) { changes.push_back(w); });
        QObject::connect(&model, &ReaderColumnResizerModel::commit, [this](qreal w) { commits.push_back(w); });
    }
};

TEST(ReaderColumnResizer, DragsTowardTheReaderWidenWithinTheRoomItLeaves) {
    using Side = ReaderColumnResizerModel::Side;
    struct Case {
        Side side;
        bool rightToLeft;
        double translation, proposed;
    };
    const Case cases[] = {
        {Side::Leading, false, 50, 350},  {Side::Leading, true, 50, 250},  {Side::Trailing, false, 50, 250},
        {Side::Trailing, true, 50, 350},  {Side::Leading, false, -500, 220}, {Side::Leading, false, 500, 460},
    };
    for (const Case& c : cases) {
        Resizer r(c.side, 300, 220, 460, 0, c.rightToLeft);
        EXPECT_DOUBLE_EQ(r.model.proposedWidth(300, c.translation), c.proposed);
    }
    // Beside a 700-point reader the sidebar stops where the reader keeps 400 points; never below the minimum.
    Resizer beside(Side::Leading, 250, 220, 460, 700);
    EXPECT_DOUBLE_EQ(beside.model.proposedWidth(250, 200), 300);
    Resizer cramped(Side::Leading, 250, 220, 460, 400);
    EXPECT_DOUBLE_EQ(cramped.model.proposedWidth(250, 200), 220);
}

TEST(ReaderColumnResizer, ADragKeepsTheWidthItStartedFromAndCommitsAtTheEnd) {
    Resizer r(ReaderColumnResizerModel::Side::Leading, 300, 220, 460);
    r.model.dragChanged(10);
    EXPECT_TRUE(r.model.isDragging());
    r.model.setWidth(310);  // the owner shows the live width
    r.model.dragChanged(40);
    r.model.dragEnded(60);
    EXPECT_EQ(r.changes, (std::vector<double>{310, 340}));
    EXPECT_EQ(r.commits, (std::vector<double>{360}));
    EXPECT_FALSE(r.model.isDragging());
    // An end without changes starts from the current width.
    r.model.setWidth(360);
    r.model.dragEnded(-20);
    EXPECT_EQ(r.commits.back(), 340);
}

TEST(ReaderColumnResizer, StepsOf20AlwaysWidenOnIncrementAndTheValueIsSpokenInWholePoints) {
    using Side = ReaderColumnResizerModel::Side;
    for (Side side : {Side::Leading, Side::Trailing}) {
        for (bool rightToLeft : {false, true}) {
            Resizer r(side, 400, 320, 560, 0, rightToLeft);
            r.model.adjust(true);
            r.model.adjust(false);
            EXPECT_EQ(r.commits, (std::vector<double>{420, 380})) << int(side) << rightToLeft;
            EXPECT_EQ(r.model.widensTowardRight(), (side == Side::Leading) != rightToLeft);
        }
    }
    Resizer r(Side::Leading, 299.6, 220, 460);
    EXPECT_EQ(r.model.valueText(), QStringLiteral("300 pt"));
    r.model.setWidth(300.4);
    EXPECT_EQ(r.model.valueText(), QStringLiteral("300 pt"));
}

}  // namespace
}  // namespace quillar
