// Profile names are looked up once, cached in names.json and looked up again when an answer was empty.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <thread>
#include <mutex>
#include <stdexcept>

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/zozudu/ProfileNameProvider.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;

namespace {

struct FakeProvider : ProfileNameProvider {
    std::map<std::string, std::string> answers;  // a missing id throws
    std::mutex mutex;
    std::vector<std::string> asked;

    std::pair<std::string, std::string> profileName(const std::string& id) override {
        std::lock_guard lock(mutex);
        asked.push_back(id);
        auto it = answers.find(id);
        if (it == answers.end()) throw std::runtime_error("offline");
        return {id, it->second};
    }
};

class ProfileDirectoryTest : public ::testing::Test {
protected:
    std::filesystem::path cacheFile() { return platform::AppFolders::lexomirFolder() / "profiles" / "names.json"; }
    nlohmann::json cached() { return nlohmann::json::parse(platform::readFile(cacheFile())); }

    quillar::test::IsolatedAppFolders folders;
    FakeProvider provider;
};

TEST_F(ProfileDirectoryTest, ResolvesNewIdsAndWritesOneCompactObjectWithEveryName) {
    platform::createDirectories(cacheFile().parent_path());
    platform::writeFileAtomically(cacheFile(), R"({"111":"Loaded Name"})");
    ProfileDirectory directory;
    EXPECT_EQ(directory.displayName(std::string("111")), "Loaded Name");

    provider.answers = {{"1", "Ada"}, {"2", "2"}, {"3", "Grace"}};
    std::vector<std::string> announced;
    directory.addObserver([&](const std::string& id, const std::string&) { announced.push_back(id); });
    directory.resolve({"1", "2", "3", "111", ""}, provider);

    EXPECT_EQ(provider.asked.size(), 3u);
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(directory.displayName(std::string("2")), "2");  // the id itself is a name like any other
    auto text = platform::readFile(cacheFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(cached(), nlohmann::json({{"1", "Ada"}, {"2", "2"}, {"3", "Grace"}, {"111", "Loaded Name"}}));
}

TEST_F(ProfileDirectoryTest, EmptyOrFailedAnswersAreLookedUpAgainLater) {
    ProfileDirectory directory;
    provider.answers = {{"7", ""}};
    directory.resolve({"7", "8"}, provider);
    EXPECT_FALSE(directory.displayName(std::string("7")));
    EXPECT_FALSE(directory.displayName(std::string("8")));
    EXPECT_TRUE(directory.needsLookup("7"));
    EXPECT_TRUE(directory.needsLookup("8"));
    EXPECT_EQ(cached(), nlohmann::json::object());

    provider.answers = {{"7", "Later"}, {"8", "Eight"}};
    directory.resolve({"7", "8"}, provider);
    EXPECT_EQ(directory.displayName(std::string("7")), "Later");
    EXPECT_EQ(provider.asked.size(), 4u);
}

TEST_F(ProfileDirectoryTest, NothingToLookUpLeavesTheFileAlone) {
    ProfileDirectory directory;
    EXPECT_FALSE(directory.displayName(std::nullopt));
    EXPECT_FALSE(directory.displayName(std::string()));
    EXPECT_FALSE(directory.needsLookup(""));
    directory.resolve({""}, provider);
    EXPECT_TRUE(provider.asked.empty());
    EXPECT_FALSE(std::filesystem::exists(cacheFile()));
}

TEST_F(ProfileDirectoryTest, DamagedCacheFilesAreIgnoredAndReplaced) {
    for (const char* damaged : {R"(["a","b"])", R"({"1":"One","2":2})", "not json"}) {
        platform::createDirectories(cacheFile().parent_path());
        platform::writeFileAtomically(cacheFile(), damaged);
        ProfileDirectory directory;
        EXPECT_TRUE(directory.names().empty()) << damaged;
        provider.answers = {{"5", "Five"}};
        directory.resolve({"5"}, provider);
        EXPECT_EQ(cached(), nlohmann::json({{"5", "Five"}})) << damaged;
    }
}

}  // namespace

namespace {

// Answers "slow" only when the test lets it.
struct BlockingProvider : FakeProvider {
    std::promise<void> slowAsked, release;
    std::shared_future<void> released = release.get_future().share();

    std::pair<std::string, std::string> profileName(const std::string& id) override {
        if (id == "slow") {
            slowAsked.set_value();
            released.wait();
        }
        return FakeProvider::profileName(id);
    }
};

TEST_F(ProfileDirectoryTest, OverlappingResolvesNeverLookUpOneIdTwice) {
    ProfileDirectory directory;
    BlockingProvider blocking;
    blocking.answers = {{"slow", "Slow Name"}, {"fast", "Fast Name"}};
    std::thread first([&] { directory.resolve({"slow"}, blocking); });
    ASSERT_EQ(blocking.slowAsked.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_FALSE(directory.needsLookup("slow"));
    directory.resolve({"slow", "fast"}, blocking);
    EXPECT_EQ(directory.displayName(std::string("fast")), "Fast Name");
    EXPECT_FALSE(directory.displayName(std::string("slow")));
    blocking.release.set_value();
    first.join();
    EXPECT_EQ(directory.displayName(std::string("slow")), "Slow Name");
    EXPECT_EQ(blocking.asked, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(cached(), nlohmann::json({{"slow", "Slow Name"}, {"fast", "Fast Name"}}));
}

}  // namespace
