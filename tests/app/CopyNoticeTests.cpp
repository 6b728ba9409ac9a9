#include <gtest/gtest.h>

#include "Quillar/reader/models/CopyNotice.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"

namespace quillar {
namespace {

using std::chrono::seconds;

TEST(CopyNoticeTests, ShowsForItsDurationAndANewerNoticeRestartsTheTime) {
    test::PreferenceSandbox sandbox;
    CopyNotice notice(nullptr);
    int announced = 0;
    QObject::connect(&notice, &CopyNotice::announced, [&] { ++announced; });

    notice.show("Citation copied", seconds(4));
    EXPECT_TRUE(notice.isVisible());
    sandbox.queue().advance(seconds(3));
    notice.show("Key copied", seconds(4));
    sandbox.queue().advance(seconds(3));
    EXPECT_TRUE(notice.isVisible());  // the first hide was called off
    EXPECT_EQ(notice.text(), "Key copied");
    sandbox.queue().advance(seconds(1));
    EXPECT_FALSE(notice.isVisible());
    EXPECT_EQ(announced, 2);
}

TEST(CopyNoticeTests, ANoticeGoneBeforeItsHideIsLeftAlone) {
    test::PreferenceSandbox sandbox;
    {
        CopyNotice notice(nullptr);
        notice.show("Copied", seconds(4));
    }
    sandbox.queue().advance(seconds(5));  // the pending hide finds no notice
    SUCCEED();
}

}  // namespace
}  // namespace quillar
