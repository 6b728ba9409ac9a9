#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TemporaryFolder.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;

int run(const std::string& command) { return std::system(command.c_str()); }

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(DesktopEntry, InstallsAValidEntryAndIconOnceForTheUser) {
    test::TemporaryFolder folder;
    const fs::path data = folder.path() / "data";
    const fs::path executable = folder.path() / "with space" / "quillar";
    fs::create_directories(executable.parent_path());
    std::ofstream(executable) << "#!/bin/sh\n";
    fs::permissions(executable, fs::perms::owner_all);
    const std::string install = "XDG_DATA_HOME=" + quoted(data) + " " QUILLAR_SOURCE_ROOT "/scripts/install-desktop-entry " +
                                quoted(executable);

    ASSERT_EQ(run(install), 0);
    const fs::path entry = data / "applications" / "com.quillar.zozudu.desktop";
    const fs::path icon = data / "icons" / "hicolor" / "scalable" / "apps" / "com.quillar.zozudu.svg";
    ASSERT_TRUE(fs::exists(entry));
    ASSERT_TRUE(fs::exists(icon));
    EXPECT_EQ(run("desktop-file-validate " + quoted(entry)), 0);

    std::stringstream text;
    text << std::ifstream(entry).rdbuf();
    EXPECT_NE(text.str().find("Exec=\"" + executable.string() + "\" %U"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("MimeType=application/pdf;x-scheme-handler/quillar-zozudu;"), std::string::npos);

    const auto entryTime = fs::last_write_time(entry);
    const auto iconTime = fs::last_write_time(icon);
    ASSERT_EQ(run(install), 0);
    EXPECT_EQ(fs::last_write_time(entry), entryTime) << "a second run changes nothing";
    EXPECT_EQ(fs::last_write_time(icon), iconTime);
    EXPECT_FALSE(fs::exists(data / "applications" / "mimeapps.list")) << "no default handler is set";
}

}  // namespace
}  // namespace quillar
