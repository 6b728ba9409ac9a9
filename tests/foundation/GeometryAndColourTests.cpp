#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/foundation/preferences/FindTintColor.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/interface/RotatedBounds.h"
#include "Quillar/foundation/preferences/SignInFailureNotice.h"

using namespace quillar;

namespace {
void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-9);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}
}  // namespace

TEST(RotatedBounds, RotatesAboutTheCentre) {
    Rect r(10, 20, 100, 50);
    expectRectNear(rotatedBounds(r, 90), Rect(35, -5, 50, 100));
    expectRectNear(rotatedBounds(r, -90), rotatedBounds(r, 270));
    EXPECT_EQ(rotatedBounds(r, 360.005), r);
    EXPECT_EQ(rotatedBounds(Rect(110, 70, -100, -50), 0.004), r);  // standardised
    EXPECT_TRUE(rotatedBoundsTransform(r, -719.995).isIdentity());

    Affine t = rotatedBoundsTransform(r, 90);
    Point centre = t.apply(Point{r.midX(), r.midY()});
    EXPECT_NEAR(centre.x, r.midX(), 1e-9);
    EXPECT_NEAR(centre.y, r.midY(), 1e-9);
    Rect diagonal = rotatedBounds(Rect(0, 0, 10, 10), 45);
    EXPECT_NEAR(diagonal.width(), 10 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(diagonal.midX(), 5, 1e-9);
}

TEST(FindTintColor, CasesComponentsAndLabels) {
    auto cases = allCases<FindTintColor>();
    ASSERT_EQ(cases.size(), 6u);
    EXPECT_EQ(rawValue(cases[5]), "pink");
    EXPECT_EQ(labelKey(FindTintColor::yellow), "color.yellow");
    EXPECT_EQ(findTintStrongColor(FindTintColor::blue, false),
              (RGBAColor{0, 184 / 255.0, 199 / 255.0, 1}));
    EXPECT_EQ(findTintFillColor(FindTintColor::red, true),
              (RGBAColor{1, 122 / 255.0, 112 / 255.0, 0.46}));
    EXPECT_EQ(findTintFillColor(FindTintColor::red, false).alpha, 0.34);
    EXPECT_EQ(uiColor(QuillarPenColor::orange), (RGBAColor{0.90, 0.49, 0.05, 1}));
    EXPECT_EQ(allCases<SignInFailureNotice>().size(), 3u);
}
