#include <gtest/gtest.h>

#include "Quillar/foundation/interface/ModalCardLayout.h"
#include "Quillar/foundation/interface/ShareSheetRequest.h"

namespace quillar {
namespace {

TEST(LayoutScale, FollowsTheShorterSideWithinItsBounds) {
    struct Case {
        double w, h, scale;
    };
    for (const Case& c : {Case{0, 0, 1.0}, Case{1, 1000, 1.0}, Case{820, 1000, 1.0}, Case{600, 900, 0.88},
                          Case{1200, 1600, 1.22}, Case{900, 1000, 900.0 / 820.0}, Case{1000, 900, 900.0 / 820.0}}) {
        EXPECT_DOUBLE_EQ(layoutScale({c.w, c.h}), c.scale) << c.w << "×" << c.h;
    }
}

TEST(ModalCardLayout, FloatsAScaledCardOnAWideWindow) {
    const ModalCardLayout big = ModalCardLayout::forContainer({1600, 1200});
    EXPECT_FALSE(big.compact);
    EXPECT_DOUBLE_EQ(big.scale, 1.22);
    EXPECT_EQ(big.cardWidth, 1196);
    EXPECT_EQ(big.cardHeight, 878);
    EXPECT_EQ(big.cornerRadius, 20);
    EXPECT_EQ(big.outerTop, 28);
    EXPECT_EQ(big.outerBottom, 28);
    EXPECT_EQ(big.outerHorizontal, 20);
    EXPECT_DOUBLE_EQ(big.shadowOpacity, 0.28);

    const ModalCardLayout small = ModalCardLayout::forContainer({700, 600});
    EXPECT_EQ(small.cardWidth, 660);
    EXPECT_EQ(small.cardHeight, 544);
    EXPECT_EQ(small.cornerRadius, 14);
}

TEST(ModalCardLayout, FillsAWindowNarrowerThan500Points) {
    const ModalCardLayout narrow = ModalCardLayout::forContainer({499, 800}, {44, 0, 34, 0});
    EXPECT_TRUE(narrow.compact);
    EXPECT_EQ(narrow.cardWidth, 499);
    EXPECT_EQ(narrow.cardHeight, 800);
    EXPECT_EQ(narrow.cornerRadius, 0);
    EXPECT_EQ(narrow.shadowOpacity, 0);
    EXPECT_EQ(narrow.outerTop + narrow.outerBottom + narrow.outerHorizontal, 0);
    EXPECT_EQ(narrow.innerTop, 44);  // the safe area moves inside the card
    EXPECT_EQ(narrow.innerBottom, 34);

    EXPECT_FALSE(ModalCardLayout::forContainer({500, 800}).compact);
}

TEST(ModalCardLayout, SafeAreaWidensTheOuterPaddingAndTheCardNeverGoesNegative) {
    const ModalCardLayout inset = ModalCardLayout::forContainer({1000, 900}, {30, 50, 40, 10});
    EXPECT_EQ(inset.outerTop, 42);
    EXPECT_EQ(inset.outerBottom, 52);
    EXPECT_EQ(inset.outerHorizontal, 50);
    const ModalCardLayout squat = ModalCardLayout::forContainer({600, 40});
    EXPECT_EQ(squat.cardHeight, 0);
}

TEST(ModalCardLayout, BackdropIsDarkerInTheDark) {
    EXPECT_DOUBLE_EQ(modalCardBackdropOpacity(true), 0.45);
    EXPECT_DOUBLE_EQ(modalCardBackdropOpacity(false), 0.28);
}

TEST(ShareSheet, SizeFollowsTheWindowLikeTheCard) {
    struct Case {
        double side, w, h;
    };
    for (const Case& c : {Case{820, 980, 720}, Case{600, 862, 634}, Case{1200, 1196, 878}, Case{900, 1076, 790},
                          Case{1, 980, 720}, Case{0, 980, 720}}) {
        const platform::Size size = shareSheetPreferredSize({c.side + 300, c.side});
        EXPECT_EQ(size.width, c.w) << c.side;
        EXPECT_EQ(size.height, c.h) << c.side;
    }
}

TEST(ShareSheet, EveryRequestGetsItsOwnIdentifier) {
    const ShareSheetRequest a = ShareSheetRequest::make({"file:///tmp/a.pdf"});
    const ShareSheetRequest b = ShareSheetRequest::make({"file:///tmp/a.pdf"});
    EXPECT_EQ(a.id.size(), 36u);
    EXPECT_NE(a.id, b.id);
}

}  // namespace
}  // namespace quillar
