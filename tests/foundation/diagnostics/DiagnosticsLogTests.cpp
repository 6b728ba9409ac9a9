#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
namespace fs = std::filesystem;

namespace {

class DiagnosticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DiagnosticsLog::resetForTesting();
        clock = std::make_shared<ManualClock>(TimePoint(std::chrono::seconds(1740820542)));  // 2025-03-01T09:15:42Z
        Clock::setShared(clock);
    }
    void TearDown() override {
        Clock::setShared(nullptr);
        DiagnosticsLog::resetForTesting();
    }
    fs::path logFile() const { return DiagnosticsLog::directory() / "diagnostics.log"; }

    test::IsolatedAppFolders folders;
    std::shared_ptr<ManualClock> clock;
};

}  // namespace

TEST_F(DiagnosticsLogTest, LinesAndFailureLinesHaveTheirForm) {
    DiagnosticsLog::appendFailure("cat", "what", "detail");
    DiagnosticsLog::appendFailure("cat", "what", "");
    DiagnosticsLog::append("sync", "pass done");
    auto lines = DiagnosticsLog::recentLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "2025-03-01T09:15:42Z [cat] ! what \u00B7 detail");
    EXPECT_EQ(lines[1], "2025-03-01T09:15:42Z [cat] ! what");
    EXPECT_EQ(platform::readFile(logFile()),
              lines[0] + "\n" + lines[1] + "\n" + lines[2] + "\n");
    EXPECT_EQ(DiagnosticsLog::directory(), platform::AppFolders::productFolder() / "Diagnostics");
}

TEST_F(DiagnosticsLogTest, The401stLineDropsTheFirst) {
    for (int i = 1; i <= 401; ++i) DiagnosticsLog::append("n", std::to_string(i));
    auto lines = DiagnosticsLog::recentLines();
    ASSERT_EQ(lines.size(), 400u);
    EXPECT_TRUE(lines.front().ends_with("] 2"));
    EXPECT_TRUE(lines.back().ends_with("] 401"));
}

TEST_F(DiagnosticsLogTest, RotatesOnlyPastTheLimit) {
    fs::create_directories(DiagnosticsLog::directory());
    const std::string line = "2025-03-01T09:15:42Z [r] x";  // 26 bytes + line feed
    std::string filler(DiagnosticsLog::rotationLimit - line.size() - 1, 'a');
    platform::writeFileAtomically(logFile(), filler);
    DiagnosticsLog::append("r", "x");
    EXPECT_EQ(fs::file_size(logFile()), DiagnosticsLog::rotationLimit);
    EXPECT_FALSE(fs::exists(DiagnosticsLog::directory() / "diagnostics.log.previous"));

    platform::writeFileAtomically(DiagnosticsLog::directory() / "diagnostics.log.previous", "old");
    platform::writeFileAtomically(logFile(), filler + "b");
    DiagnosticsLog::append("r", "x");
    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_EQ(fs::file_size(DiagnosticsLog::directory() / "diagnostics.log.previous"), DiagnosticsLog::rotationLimit + 1);
    DiagnosticsLog::append("r", "again");
    EXPECT_TRUE(fs::exists(logFile()));
}

TEST_F(DiagnosticsLogTest, AppendsFromManyThreadsKeepEveryLineWholeAcrossARotation) {
    // 3,200 lines of 126 bytes pass the limit once (after line 2,081), so both files together must hold them all:
    // a rotation racing an append or a second rotation would lose lines, and unserialised writes would split them.
    constexpr int threadCount = 8, linesPerThread = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i)
                DiagnosticsLog::append("t" + std::to_string(t), std::string(100, char('a' + t)));
        });
    for (auto& th : threads) th.join();
    int count = 0;
    for (const fs::path& file : {fs::path(logFile()).concat(".previous"), logFile()}) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            ++count;
            ASSERT_EQ(line.size(), 20u + 6 + 100) << line;
            char letter = line.back();
            ASSERT_EQ(line.substr(line.size() - 100), std::string(100, letter)) << line;
            ASSERT_EQ(line.substr(20, 6), std::string(" [t") + char('0' + (letter - 'a')) + "] ") << line;
        }
    }
    EXPECT_EQ(count, threadCount * linesPerThread);
    EXPECT_LE(fs::file_size(logFile()), DiagnosticsLog::rotationLimit);
}

TEST_F(DiagnosticsLogTest, LegacyFilesMoveOnceWithoutReplacingNewOnes) {
    DiagnosticsLog::resetForTesting();
    fs::path legacy = platform::AppFolders::caches();
    fs::path folder = platform::AppFolders::productFolder() / "Diagnostics";
    fs::create_directories(legacy);
    fs::create_directories(folder);
    platform::writeFileAtomically(legacy / "diagnostics.log", "legacy");
    platform::writeFileAtomically(legacy / "diagnostics.log.previous", "legacy previous");
    platform::writeFileAtomically(folder / "diagnostics.log", "new");
    EXPECT_EQ(DiagnosticsLog::directory(), folder);
    EXPECT_EQ(platform::readFile(folder / "diagnostics.log"), "new");
    EXPECT_TRUE(fs::exists(legacy / "diagnostics.log"));
    EXPECT_EQ(platform::readFile(folder / "diagnostics.log.previous"), "legacy previous");
}

TEST(DiagnosticsHeader, EditionSystemAndDeviceTexts) {
    EXPECT_EQ(DiagnosticsLog::editionName("com.quillar.ZOZUDU"), "Zozudu");
    EXPECT_EQ(DiagnosticsLog::editionName("com.quillar.lexomir"), "Lexomir");
    EXPECT_EQ(DiagnosticsLog::editionName(""), "unknown ()");
    EXPECT_EQ(DiagnosticsLog::systemDescription("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                                "VERSION_ID=\"12\"\n",
                                                "6.1.0-18-amd64"),
              "Debian GNU/Linux 12 (Linux 6.1.0-18-amd64)");
    EXPECT_EQ(DiagnosticsLog::systemDescription("", ""), "Linux");
    EXPECT_EQ(DiagnosticsLog::deviceDescription(std::string("ThinkPad X1 Carbon\n"), "x86_64"), "ThinkPad X1 Carbon");
    EXPECT_EQ(DiagnosticsLog::deviceDescription(std::nullopt, "aarch64"), "aarch64");
    EXPECT_EQ(DiagnosticsLog::deviceDescription(std::string("  "), ""), "unknown");
    auto header = DiagnosticsLog::headerLines();
    ASSERT_EQ(header.size(), 4u);
    EXPECT_TRUE(header[0].starts_with("app: Quillar for Zozudu "));
    EXPECT_EQ(header[1], "edition: Zozudu");
}
