// The tree reads as the system's table of contents: no folder of the code or the tests holds more than 40 files
// directly; a folder that grows past that is split by concern or by stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace quillar {
namespace {

namespace fs = std::filesystem;

constexpr int mostFilesInAFolder = 40;

// Folders still waiting for their split by concern; each leaves this list as it is split.
const std::set<std::string> awaitingTheirSplit = {};

TEST(TreeLayout, NoFolderHoldsMoreThanFortyFilesDirectly) {
    const fs::path root = QUILLAR_SOURCE_ROOT;
    std::string problems;
    for (const char* top : {"Quillar", "Platform", "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            if (!entry.is_directory()) continue;
            int files = 0;
            for (const auto& child : fs::directory_iterator(entry.path())) files += child.is_regular_file();
            const std::string folder = fs::relative(entry.path(), root).generic_string();
            if (folder.rfind("tests/fixtures", 0) == 0) continue;  // test data, not code
            const bool waiting = awaitingTheirSplit.count(folder) > 0;
            if (files > mostFilesInAFolder && !waiting)
                problems += folder + " holds " + std::to_string(files) + " files\n";
            if (files <= mostFilesInAFolder && waiting) problems += folder + " is split now: take it off the list\n";
        }
    }
    EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace
}  // namespace quillar
