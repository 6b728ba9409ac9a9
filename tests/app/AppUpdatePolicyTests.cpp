// The update policy: reading the document, choosing a message, comparing versions and drawing the decision.
#include <gtest/gtest.h>

#include "Platform/defaults/Defaults.h"
#include "Quillar/app/AppUpdateChecker.h"
#include "Quillar/app/AppVersion.h"

using namespace quillar;

namespace {

std::string document(const std::string& entry) {
    return R"({"other": 1, "platforms": {"zozudu-ios": {"minimumVersion": "9"}, "zozudu-macos": )" + entry + "}}";
}

AppUpdateInfo parsed(const std::string& entry) { return AppUpdatePolicy::parse(document(entry)); }

}  // namespace

TEST(AppUpdatePolicy, RefusesDocumentsWithoutPlatformsAndGivesTheEmptyInfoWithoutOurEntry) {
    for (const char* bad : {R"({"platform": {}})", R"({"platforms": []})", "[1]"}) {
        try {
            AppUpdatePolicy::parse(bad);
            ADD_FAILURE() << bad;
        } catch (const AppUpdatePolicy::ParseError& error) {
            EXPECT_EQ(error.code(), AppUpdatePolicy::ParseError::Code::noPlatforms) << bad;
            EXPECT_STREQ(error.what(), "no platforms");
        }
    }
    EXPECT_THROW(AppUpdatePolicy::parse("{\"platforms\": "), AppUpdatePolicy::ParseError);
    EXPECT_THROW(AppUpdatePolicy::parse(std::string(100, '[') + std::string(100, ']')), AppUpdatePolicy::ParseError);
    EXPECT_EQ(AppUpdatePolicy::parse(R"({"platforms": {"zozudu-ios": {}}})"), AppUpdateInfo::empty());
    EXPECT_EQ(AppUpdatePolicy::parse(R"({"platforms": {"zozudu-macos": "2.0"}})"), AppUpdateInfo::empty());
}

TEST(AppUpdatePolicy, ReadsEachFieldAndTreatsMalformedOnesAsAbsent) {
    AppUpdateInfo info = parsed(R"({"minimumVersion": "", "minimumBuild": "100", "latestVersion": "2.3",
        "latestBuild": 99999999999999999999, "url": "https://quillar.app/update", "translationHostOff": "",
        "translationRequestsOff": "ALL", "aiMainland": {"enabled": true},
        "message": {"en": "Please update", "de": "", "fr": 3}})");
    EXPECT_FALSE(info.minimumVersion);
    EXPECT_FALSE(info.minimumBuild);
    EXPECT_EQ(info.latestVersion, "2.3");
    EXPECT_FALSE(info.latestBuild);
    EXPECT_EQ(info.url, "https://quillar.app/update");
    EXPECT_FALSE(info.translationHostOff);
    EXPECT_EQ(info.translationRequestsOff, "ALL");
    ASSERT_TRUE(info.aiMainland);
    EXPECT_EQ(info.aiMainland->json, R"({"enabled":true})");
    EXPECT_EQ(info.messages, (std::map<std::string, std::string>{{"en", "Please update"}}));
    EXPECT_FALSE(parsed(R"({"aiMainland": [1], "minimumBuild": 1.5})").aiMainland);
    EXPECT_EQ(parsed(R"({"minimumBuild": 120})").minimumBuild, 120);
}

TEST(AppUpdatePolicy, StorefrontListsAreReadAsAWhole) {
    struct Case {
        const char* list;
        std::optional<std::set<std::string>> expected;
    } cases[] = {
        {R"(["usa", " chn\t"])", std::set<std::string>{"USA", "CHN"}},
        {R"(["usa", "\u3000jpn"])", std::set<std::string>{"USA", "JPN"}},
        {R"(["usa", "cn"])", std::nullopt},
        {R"(["usa", 3])", std::nullopt},
        {R"(["us1"])", std::nullopt},
        {R"(["usa\n"])", std::nullopt},
        {R"([])", std::set<std::string>{}},
        {R"("usa")", std::nullopt},
    };
    for (const auto& c : cases) {
        auto info = parsed(std::string(R"({"translationWithheldStorefronts": )") + c.list +
                           R"(, "translationSystemOnlyStorefronts": )" + c.list + "}");
        EXPECT_EQ(info.translationWithheldStorefronts, c.expected) << c.list;
        EXPECT_EQ(info.translationSystemOnlyStorefronts, c.expected) << c.list;
    }
}

TEST(AppUpdateInfo, ChoosesTheExactTagThenTheBaseLanguageThenEnglish) {
    AppUpdateInfo info;
    info.messages = {{"zh-Hans", "chinese"}, {"en", "english"}, {"de", "german"}};
    EXPECT_EQ(info.message("zh-Hant-CN"), "english");
    EXPECT_EQ(info.message("EN-us"), "english");
    EXPECT_EQ(info.message("ZH-hans"), "chinese");
    EXPECT_EQ(info.message("de_AT"), "german");
    info.messages.erase("en");
    EXPECT_EQ(info.message("fr"), std::nullopt);
}

TEST(AppVersion, ComparesVersionTexts) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.2", "1.2.0", 0},   {"1.10", "1.9", 1},    {" 2\t", "2.0", 0},  {"1.2b", "1.1", -1},
        {"1..3", "1.3", 0},    {"-1", "0", -1},       {"+2", "2", 0},      {"99999999999999999999", "0", 0},
        {"1.99999999999999999999", "1", 0},           {"", "0.0", 0},      {"2.0.1", "2.0", 1},
        {"1.\u00a02", "1", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(AppVersion, ReadsTheBuildNumberAsAWholeIntegerOrZero) {
    struct Case {
        const char* configured;
        std::int64_t expected;
    } cases[] = {{"120", 120}, {"-3", -3}, {"", 0}, {nullptr, 0}, {"12a", 0}, {"99999999999999999999", 0}, {"+7", 7}};
    for (const auto& c : cases) EXPECT_EQ(buildNumberFrom(c.configured), c.expected) << (c.configured ? c.configured : "null");
    EXPECT_EQ(shortVersionFrom(""), "0");
    EXPECT_EQ(shortVersionFrom("1.4"), "1.4");
}

TEST(AppUpdateChecker, DrawsTheDecisionFromTheCachedBody) {
    platform::Defaults defaults;
    AppUpdateChecker checker{"https://example.invalid/api/app-update", nullptr, &defaults};
    using Kind = AppUpdatePolicy::Kind;
    EXPECT_EQ(checker.decision("1.0", 1), AppUpdatePolicy::Decision::none());

    auto cache = [&](const std::string& entry) {
        const std::string body = document(entry);
        defaults.set(AppUpdateChecker::bodyKey, platform::PropertyData{{body.begin(), body.end()}});
    };
    struct Case {
        const char* entry;
        const char* version;
        std::int64_t build;
        AppUpdatePolicy::Decision expected;
    } cases[] = {
        {R"({"minimumVersion": "2.0", "latestVersion": "2.3", "url": "https://x.test/u"})", "1.9", 5,
         {Kind::required, "2.3", "https://x.test/u"}},
        {R"({"minimumVersion": "2.0", "latestVersion": "2.3"})", "2.1", 5, {Kind::recommended, "2.3", std::nullopt}},
        {R"({"minimumVersion": "2.0", "latestVersion": "2.3"})", "2.3", 5, AppUpdatePolicy::Decision::none()},
        {R"({"minimumBuild": 100})", "9.0", 90, {Kind::required, std::nullopt, std::nullopt}},
        {R"({"minimumBuild": 1})", "9.0", 0, {Kind::required, std::nullopt, std::nullopt}},
        {R"({"minimumVersion": "2.0", "latestBuild": 50})", "2.0", 40, {Kind::recommended, "2.0", std::nullopt}},
        {R"({"latestBuild": 50})", "2.0", 50, AppUpdatePolicy::Decision::none()},
    };
    for (const auto& c : cases) {
        cache(c.entry);
        EXPECT_EQ(checker.decision(c.version, c.build), c.expected) << c.entry << " at " << c.version;
    }
    defaults.setString(AppUpdateChecker::bodyKey, "not data");
    EXPECT_EQ(checker.cachedInfo(), std::nullopt);
    const std::string noPlatforms = "{}";
    defaults.set(AppUpdateChecker::bodyKey, platform::PropertyData{{noPlatforms.begin(), noPlatforms.end()}});
    EXPECT_EQ(checker.decision("0.1", 0), AppUpdatePolicy::Decision::none());
}
