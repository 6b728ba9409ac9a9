#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillar {
namespace {

// The rule that gathers an area's models/, views/ and qml/ folders at any depth stops the configuration when one
// name turns up twice in a module (the files share one folder in the module, and headers are included by name).
int checkNames(const std::string& files) {
    const std::string command = "cmake -DSOURCE_ROOT=" QUILLAR_SOURCE_ROOT " \"-DFILES=" + files + "\" -P " QUILLAR_TEST_FIXTURES
                                "/cmake/unique-module-names.cmake >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(QmlModuleRule, ANameTwiceInAModuleStopsTheConfiguration) {
    EXPECT_EQ(checkNames("Quillar/app/qml/Main.qml;Quillar/app/protection/banner/models/DataProtectionBannerModel.h"), 0);
    EXPECT_NE(checkNames("Quillar/app/qml/Banner.qml;Quillar/app/protection/banner/qml/Banner.qml"), 0);
    EXPECT_NE(checkNames("Quillar/app/models/Model.h;Quillar/app/shell/models/Model.h"), 0);
}

}  // namespace
}  // namespace quillar
