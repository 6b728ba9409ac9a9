#include <gtest/gtest.h>

#include "Quillar/help/models/HintCenter.h"
#include "Quillar/help/models/OnboardingStore.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/support/RecordingTelemetry.h"

namespace quillar {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

class HintCenterTests : public ::testing::Test {
protected:
    HintCenterTests() { hints().resetForTesting(); }
    ~HintCenterTests() override { hints().resetForTesting(); }

    static HintCenter& hints() { return HintCenter::shared(); }
    std::vector<std::string> shown() const {
        std::vector<std::string> ids;
        for (const auto& parameters : telemetry_.analytics->events("Help.hintShown")) ids.push_back(parameters.at("hint"));
        return ids;
    }

    test::PreferenceSandbox sandbox_;
    test::InstalledRecordingTelemetry telemetry_;
};

TEST_F(HintCenterTests, CountsOneLaunchPerProcess) {
    sandbox_.defaults().setInteger(HintCenter::launchCountKey, 3);
    hints().noteLaunch(OnboardingStore::shared());
    hints().noteLaunch(OnboardingStore::shared());
    EXPECT_EQ(hints().launchCount(), 4);
    EXPECT_EQ(sandbox_.defaults().integerForKey(HintCenter::launchCountKey), 4);
}

TEST_F(HintCenterTests, ShowsOneHintAtATimeAndNeverASeenOne) {
    EXPECT_TRUE(hints().showNow("hint.cross_search"));
    EXPECT_FALSE(hints().showNow("hint.shortcuts"));
    EXPECT_EQ(hints().active(), "hint.cross_search");
    EXPECT_FALSE(hints().hintText().isEmpty());

    hints().close();
    EXPECT_FALSE(hints().isShowingHint());
    EXPECT_FALSE(hints().showNow("hint.cross_search"));  // seen for good
    EXPECT_EQ(sandbox_.defaults().stringArrayForKey(HintCenter::seenKey),
              std::vector<std::string>{"hint.cross_search"});
    EXPECT_EQ(shown(), std::vector<std::string>{"hint.cross_search"});
}

TEST_F(HintCenterTests, ScheduledHintShowsAfterItsDelayAndARepeatRestartsIt) {
    hints().scheduleHint("hint.library.row_menu", seconds(6));
    sandbox_.queue().advance(seconds(4));
    hints().scheduleHint("hint.library.row_menu", seconds(6));
    sandbox_.queue().advance(seconds(5));
    EXPECT_FALSE(hints().isShowingHint());
    sandbox_.queue().advance(seconds(1));
    EXPECT_EQ(hints().active(), "hint.library.row_menu");
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(HintCenterTests, QuietHelpSilencesScheduledHints) {
    sandbox_.defaults().setBool(HintCenter::quietHelpKey, true);
    hints().scheduleHint("hint.shortcuts", seconds(8));
    sandbox_.queue().advance(seconds(8));
    EXPECT_FALSE(hints().isShowingHint());
    EXPECT_FALSE(hints().waiting());
}

TEST_F(HintCenterTests, UsedHintIsSeenItsPendingShowDroppedAndClosedWhenOnScreen) {
    hints().scheduleHint("hint.cross_search", seconds(2));
    hints().noteHintUsed("hint.cross_search");
    sandbox_.queue().advance(seconds(2));
    EXPECT_FALSE(hints().isShowingHint());
    EXPECT_TRUE(hints().isSeen("hint.cross_search"));

    ASSERT_TRUE(hints().showNow("hint.shortcuts"));
    hints().noteHintUsed("hint.shortcuts");
    EXPECT_FALSE(hints().isShowingHint());
    auto closed = telemetry_.analytics->events("Help.hintClosed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].at("how"), "used");
}

TEST_F(HintCenterTests, WaitingHintShowsWhenTheCentreIsFreeWithinItsLimit) {
    ASSERT_TRUE(hints().showNow("hint.shortcuts"));
    hints().showWhenFree("hint.cross_search");
    hints().showWhenFree("hint.library.row_menu");  // one waits at a time: dropped
    EXPECT_EQ(hints().waiting(), "hint.cross_search");
    hints().close();
    EXPECT_EQ(hints().active(), "hint.cross_search");

    hints().close();
    ASSERT_TRUE(hints().showNow("hint.notes_folder"));
    hints().showWhenFree("hint.library.row_menu");
    sandbox_.queue().advance(HintCenter::waitingLimit + milliseconds(1));
    hints().close();
    EXPECT_FALSE(hints().isShowingHint());  // waited too long
}

}  // namespace
}  // namespace quillar
