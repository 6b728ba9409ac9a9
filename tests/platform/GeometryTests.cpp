#include <gtest/gtest.h>

#include <cmath>

#include "Platform/geometry/Affine.h"

using namespace quillar;

TEST(Rect, NullInfiniteAndEmptyAreDistinct) {
    EXPECT_TRUE(Rect::null().isNull());
    EXPECT_TRUE(Rect::null().isEmpty());
    EXPECT_FALSE(Rect::zero().isNull());
    EXPECT_TRUE(Rect::zero().isEmpty());
    EXPECT_NE(Rect::null(), Rect::zero());
    EXPECT_TRUE(Rect::infinite().isInfinite());
    EXPECT_FALSE(Rect::infinite().isEmpty());
    EXPECT_TRUE(Rect::infinite().contains(Point{1e300, -1e300}));
}

TEST(Rect, UnionAndIntersectionFollowNullAndInfiniteRules) {
    Rect a(0, 0, 10, 10), b(5, 5, 10, 10);
    EXPECT_EQ(Rect::null().united(a), a);
    EXPECT_EQ(a.united(Rect::null()), a);
    EXPECT_EQ(a.united(b), Rect(0, 0, 15, 15));
    EXPECT_EQ(a.intersection(b), Rect(5, 5, 5, 5));
    EXPECT_TRUE(a.intersection(Rect(20, 20, 1, 1)).isNull());
    EXPECT_EQ(Rect::infinite().intersection(a), a);
    EXPECT_TRUE(Rect::null().intersection(Rect::infinite()).isNull());
    // Touching edges intersect in a zero-size rectangle, which is not null.
    EXPECT_FALSE(a.intersection(Rect(10, 0, 5, 5)).isNull());
}

TEST(Rect, NegativeSizesAreStandardized) {
    Rect r(10, 10, -4, -6);
    EXPECT_EQ(r.standardized(), Rect(6, 4, 4, 6));
    EXPECT_DOUBLE_EQ(r.minX(), 6);
    EXPECT_DOUBLE_EQ(r.maxY(), 10);
    EXPECT_EQ(r, Rect(6, 4, 4, 6));
}

TEST(Affine, ConcatenationAppliesLeftFirstAndInverts) {
    Affine t = Affine::scale(2, 3).concatenating(Affine::translation(10, 20));
    Point p = t.apply(Point{1, 1});
    EXPECT_DOUBLE_EQ(p.x, 12);
    EXPECT_DOUBLE_EQ(p.y, 23);
    Point back = t.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    Rect r = Affine::rotation(M_PI / 2).apply(Rect(0, 0, 2, 1));
    EXPECT_NEAR(r.minX(), -1, 1e-12);
    EXPECT_NEAR(r.width(), 1, 1e-12);
    EXPECT_NEAR(r.height(), 2, 1e-12);
    EXPECT_TRUE(t.apply(Rect::null()).isNull());
}
