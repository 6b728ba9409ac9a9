#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Platform/power/PowerSource.h"
#include "tests/support/TemporaryFolder.h"

using quillar::platform::PowerSource;
namespace fs = std::filesystem;

namespace {

using Supply = std::map<std::string, std::string>;  // attribute file -> its line

void writeSupplies(const fs::path& root, const std::map<std::string, Supply>& supplies) {
    fs::create_directories(root);
    for (const auto& [name, attributes] : supplies) {
        fs::create_directories(root / name);
        for (const auto& [file, line] : attributes) std::ofstream(root / name / file) << line << "\n";
    }
}

TEST(PowerSourceTests, ExternalPowerFromTheSupplies) {
    const Supply acOnline{{"type", "Mains"}, {"online", "1"}};
    const Supply acOffline{{"type", "Mains"}, {"online", "0"}};
    const Supply discharging{{"type", "Battery"}, {"status", "Discharging"}, {"scope", "System"}};
    const Supply charging{{"type", "Battery"}, {"status", "Charging"}};
    const Supply mouse{{"type", "Battery"}, {"status", "Discharging"}, {"scope", "Device"}};
    struct Case {
        const char* name;
        std::map<std::string, Supply> supplies;
        bool external;
    };
    const std::vector<Case> cases{
        {"laptop on its charger", {{"AC", acOnline}, {"BAT0", discharging}}, true},
        {"laptop on battery", {{"AC", acOffline}, {"BAT0", discharging}}, false},
        {"battery without a mains entry", {{"BAT0", discharging}}, false},
        {"charging battery without a mains entry", {{"BAT0", charging}}, true},
        {"desktop without supplies", {}, true},
        {"desktop with a wireless mouse", {{"hidpp_battery_0", mouse}}, true},
        {"entry without a type", {{"odd", {{"online", "0"}}}, {"AC", acOnline}}, true},
    };
    for (const auto& c : cases) {
        quillar::test::TemporaryFolder folder;
        writeSupplies(folder / "power_supply", c.supplies);
        EXPECT_EQ(PowerSource(folder / "power_supply").isOnExternalPower(), c.external) << c.name;
    }
}

TEST(PowerSourceTests, AMissingFolderCountsAsExternalPower) {
    quillar::test::TemporaryFolder folder;
    EXPECT_TRUE(PowerSource(folder / "absent").isOnExternalPower());
}

}  // namespace
