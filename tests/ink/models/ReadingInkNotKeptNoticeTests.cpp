// The ink-not-kept notice on a manual main queue: shown from the first show() until four seconds after the last,
// animated in once, announced on every show() while assistive technology runs.
#include <gtest/gtest.h>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/models/ReadingInkNotKeptNotice.h"

namespace quillar {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(ReadingInkNotKeptNotice, StaysFourSecondsAfterTheLastShowAndAppearsOnce) {
    ManualMainQueue queue;
    ReadingInkNotKeptNotice notice(queue);
    std::vector<bool> changes;
    QObject::connect(&notice, &ReadingInkNotKeptNotice::isShownChanged,
                     [&] { changes.push_back(notice.isShown()); });
    QStringList announced;
    notice.isAssistiveTechnologyActive = [] { return true; };
    notice.announce = [&](const QString& text) { announced << text; };

    for (int i = 0; i < 3; ++i) {
        if (i) queue.advance(seconds(2));
        notice.show();
    }
    EXPECT_EQ(changes, (std::vector<bool>{true}));  // one appear animation
    EXPECT_EQ(notice.shownCount(), 3);
    EXPECT_EQ(announced.size(), 3);
    EXPECT_EQ(announced.value(0), notice.text());
    EXPECT_FALSE(notice.text().isEmpty());
    EXPECT_NE(notice.text(), QString(ReadingInkNotKeptNotice::textKey));  // the catalogue has it

    queue.advance(seconds(4) - milliseconds(1));
    EXPECT_TRUE(notice.isShown());
    queue.advance(milliseconds(1));
    EXPECT_FALSE(notice.isShown());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Without assistive technology nothing is announced; a hidden notice shows again.
    notice.isAssistiveTechnologyActive = [] { return false; };
    notice.show();
    EXPECT_EQ(announced.size(), 3);
    EXPECT_TRUE(notice.isShown());
}

TEST(ReadingInkNotKeptNotice, APendingHideDoesNothingOnceTheNoticeIsGone) {
    ManualMainQueue queue;
    {
        ReadingInkNotKeptNotice notice(queue);
        notice.show();
    }
    queue.advance(seconds(5));  // must not touch the destroyed notice
    SUCCEED();
}

}  // namespace
}  // namespace quillar
