// First-time milestones: once per step, only through an open gate, the first and second paper, and the install age.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {
namespace {

using Step = QuillarMilestones::Step;
using namespace std::chrono_literals;

struct MilestoneWorld {
    platform::Defaults defaults;
    TimePoint now = TimePoint(std::chrono::seconds(1700000000));
    bool gateOpen = true;
    std::vector<std::pair<std::string, std::string>> sent;
    QuillarMilestones milestones{{&defaults, [this] { return now; }, [this] { return gateOpen; },
                                  [this](Step step, const std::string& age) {
                                      sent.emplace_back(QuillarMilestones::rawValue(step), age);
                                  }}};
    std::vector<std::string> stored() const {
        return defaults.stringArrayForKey(QuillarMilestones::milestonesKey).value_or(std::vector<std::string>{});
    }
};

TEST(QuillarMilestones, RecordsEachStepOnceAndOnlyThroughAnOpenGate) {
    MilestoneWorld world;
    world.gateOpen = false;
    world.milestones.record(Step::firstSync);
    EXPECT_TRUE(world.sent.empty());
    EXPECT_TRUE(world.stored().empty());

    world.gateOpen = true;
    world.milestones.record(Step::firstSync);
    world.milestones.record(Step::firstExport);
    world.milestones.record(Step::firstSync);
    EXPECT_EQ(world.sent, (std::vector<std::pair<std::string, std::string>>{{"first_sync", "unknown"},
                                                                            {"first_export", "unknown"}}));
    EXPECT_EQ(world.stored(), (std::vector<std::string>{"first_export", "first_sync"}));  // ascending
}

TEST(QuillarMilestones, FirstAndSecondPaper) {
    MilestoneWorld world;
    world.milestones.recordPaperOpened("");
    world.milestones.recordPaperOpened("A");
    world.milestones.recordPaperOpened("A");
    world.milestones.recordPaperOpened("B");
    world.milestones.recordPaperOpened("C");
    ASSERT_EQ(world.sent.size(), 2u);
    EXPECT_EQ(world.sent[0].first, "first_paper_opened");
    EXPECT_EQ(world.sent[1].first, "second_paper");
    EXPECT_EQ(world.defaults.stringForKey(QuillarMilestones::firstPaperKey), "A");
}

TEST(QuillarMilestones, InstallAgeBuckets) {
    const struct {
        std::chrono::hours sinceInstall;
        const char* label;
    } cases[] = {{0h, "0d"}, {-48h, "0d"}, {24h, "1d"}, {7 * 24h, "2-7d"}, {8 * 24h, "8-30d"},
                 {90 * 24h, "31-90d"}, {91 * 24h, "90d+"}};
    for (const auto& c : cases) {
        MilestoneWorld world;
        world.milestones.noteInstall(false);
        world.now += c.sinceInstall;
        world.milestones.record(Step::firstInk);
        ASSERT_EQ(world.sent.size(), 1u);
        EXPECT_EQ(world.sent[0].second, c.label) << c.sinceInstall.count();
    }
    MilestoneWorld existing;
    existing.milestones.noteInstall(true);
    existing.milestones.noteInstall(false);  // never replaced
    EXPECT_FALSE(existing.milestones.installDate().has_value());
    existing.milestones.record(Step::firstInk);
    EXPECT_EQ(existing.sent[0].second, "unknown");
}

}  // namespace
}  // namespace quillar
