#include <gtest/gtest.h>

#include "Quillar/foundation/text/AppLanguagePreference.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/interface/models/AppLanguageStore.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "tests/foundation/preferences/PreferenceSandbox.h"
#include "tests/support/SignalCounter.h"

using namespace quillar;

TEST(AppLanguagePreference, HasTwentyOneCasesWithFixedCodesAndNames) {
    auto cases = allCases<AppLanguagePreference>();
    ASSERT_EQ(cases.size(), 21u);
    EXPECT_EQ(code(AppLanguagePreference::zhHans), "zh-Hans");
    EXPECT_EQ(code(AppLanguagePreference::ptBR), "pt-BR");
    EXPECT_EQ(displayName(AppLanguagePreference::zhHant), "中文（繁體）");
    EXPECT_EQ(displayName(AppLanguagePreference::nb), "Norsk Bokmål");
    EXPECT_EQ(enumFromRawValue<AppLanguagePreference>("pt-br"), std::nullopt);
    EXPECT_EQ(appLanguagePreferenceFromStored("bogus"), AppLanguagePreference::system);
    EXPECT_EQ(appLanguagePreferenceFromStored(std::nullopt), AppLanguagePreference::system);

    const auto& codes = supportedLanguageCodes();
    ASSERT_EQ(codes.size(), 20u);
    EXPECT_EQ(codes.front(), "ja");
    EXPECT_EQ(codes[4], "zh-Hans");
    EXPECT_EQ(codes.back(), "id");
}

TEST(AppLanguagePreference, MatchesSystemLanguageIdentifiers) {
    struct Case {
        const char* identifier;
        std::optional<std::string> expected;
    } cases[] = {
        {"en_GB", "en"},      {"pt-PT", "pt-BR"},      {"pt", "pt-BR"},     {"nn-NO", "nb"},
        {"no", "nb"},         {"nb_NO", "nb"},         {"zh-HK", "zh-Hant"}, {"zh-TW", "zh-Hant"},
        {"zh-Hant-TW", "zh-Hant"}, {"zh_MO", "zh-Hant"}, {"zh", "zh-Hans"},  {"zh-CN", "zh-Hans"},
        {"de-AT", "de"},      {"ja", "ja"},            {"ar-EG", "ar"},      {"sr", std::nullopt},
        {"", std::nullopt},   {"DE", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(matchSupportedLanguage(c.identifier), c.expected) << c.identifier;

    EXPECT_EQ(preferredSystemLanguageCode({"sr", "fr-CA", "de"}, "ja"), "fr");
    EXPECT_EQ(preferredSystemLanguageCode({"sr"}, "ko"), "ko");
    EXPECT_EQ(preferredSystemLanguageCode({"sr"}, "sr"), "en");
    EXPECT_EQ(preferredSystemLanguageCode({}, std::nullopt), "en");
}

namespace {

class RecordingAnalytics final : public AnalyticsService {
public:
    bool isStarted() const override { return true; }
    bool isSendingAllowed() const override { return true; }
    AnalyticsParameters sharedDimensions() const override { return {{"edition", "test"}, {"value", "shadowed"}}; }
    void send(const std::string& signal, const AnalyticsParameters& parameters) override {
        events.emplace_back(signal, parameters);
    }
    std::vector<std::pair<std::string, AnalyticsParameters>> events;
};

class AppLanguageStoreTest : public ::testing::Test {
protected:
    AppLanguageStoreTest()
        : catalogue(L10nCatalog::Sources{std::filesystem::path(QUILLAR_TEST_FIXTURES) / "l10n", {}, {}}) {
        AnalyticsService::install(analytics);
    }
    ~AppLanguageStoreTest() override { AnalyticsService::install(nullptr); }

    std::unique_ptr<AppLanguageStore> makeStore() {
        return std::make_unique<AppLanguageStore>(AppLanguageStore::Environment{
            &catalogue, &sandbox.queue(), &notifications, [this] { return systemLanguage; }});
    }

    quillar::test::PreferenceSandbox sandbox;
    L10nCatalog catalogue;
    NotificationCenter notifications;
    std::string systemLanguage = "en";
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

}  // namespace

TEST_F(AppLanguageStoreTest, StartsFromTheStoredChoiceAndSetsTheCatalogueLanguage) {
    sandbox.defaults().setString("lexomir.appLanguage", "de");
    auto store = makeStore();
    EXPECT_EQ(store->preference(), AppLanguagePreference::de);
    EXPECT_EQ(store->appliedRootLanguageCode(), "de");
    EXPECT_EQ(catalogue.text("greeting"), "Hallo");

    sandbox.defaults().setString("lexomir.appLanguage", "Deutsch");
    systemLanguage = "ja";
    auto other = makeStore();
    EXPECT_EQ(other->preference(), AppLanguagePreference::system);
    EXPECT_EQ(other->appliedRootLanguageCode(), "ja");
}

TEST_F(AppLanguageStoreTest, AChoiceTurnsTheInterfaceAbout580MillisecondsLater) {
    auto store = makeStore();
    quillar::test::SignalCounter applied(store.get(), &AppLanguageStore::appliedRootLanguageCodeChanged);
    int followUps = 0;
    store->selectLanguage(AppLanguagePreference::ar, [&] { ++followUps; });

    EXPECT_EQ(sandbox.defaults().stringForKey("lexomir.appLanguage"), "ar");
    EXPECT_EQ(sandbox.cloud().object("lexomir.appLanguage"), platform::PropertyValue("ar"));
    sandbox.queue().advance(Milliseconds(199));
    EXPECT_EQ(followUps, 0);
    sandbox.queue().advance(Milliseconds(1));
    EXPECT_EQ(followUps, 1);
    sandbox.queue().advance(Milliseconds(379));
    EXPECT_EQ(store->appliedRootLanguageCode(), "en");
    EXPECT_EQ(store->layoutDirection(), Qt::LeftToRight);
    sandbox.queue().advance(Milliseconds(1));
    EXPECT_EQ(store->appliedRootLanguageCode(), "ar");
    EXPECT_EQ(store->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(catalogue.languageCode(), "ar");
    EXPECT_EQ(applied.count(), 1);

    store->selectLanguage(AppLanguagePreference::ko);
    sandbox.queue().advance(Milliseconds(580));
    EXPECT_EQ(store->layoutDirection(), Qt::LeftToRight);
}

TEST_F(AppLanguageStoreTest, ChoosingTheSystemLanguageAlreadyAppliedOnlyStoresTheChoice) {
    sandbox.defaults().setString("lexomir.appLanguage", "en");
    auto store = makeStore();
    quillar::test::SignalCounter applied(store.get(), &AppLanguageStore::appliedRootLanguageCodeChanged);
    bool followedUp = false;
    store->selectLanguage(AppLanguagePreference::system, [&] { followedUp = true; });
    sandbox.queue().advance(Milliseconds(1000));
    EXPECT_EQ(sandbox.defaults().stringForKey("lexomir.appLanguage"), "system");
    EXPECT_FALSE(followedUp);
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(sandbox.queue().pendingTimers(), 0u);
}

TEST_F(AppLanguageStoreTest, TwoChoicesWithin580MillisecondsLeaveOneRefreshForTheLastChoice) {
    auto store = makeStore();
    quillar::test::SignalCounter applied(store.get(), &AppLanguageStore::appliedRootLanguageCodeChanged);
    store->selectLanguage(AppLanguagePreference::de);
    sandbox.queue().advance(Milliseconds(300));
    store->selectLanguage(AppLanguagePreference::fr);
    sandbox.queue().advance(Milliseconds(579));  // the first refresh was due at 580 ms and was replaced
    EXPECT_EQ(applied.count(), 0);
    sandbox.queue().advance(Milliseconds(1));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(store->appliedRootLanguageCode(), "fr");
    sandbox.queue().advance(Milliseconds(2000));
    EXPECT_EQ(applied.count(), 1);
}

TEST_F(AppLanguageStoreTest, AChoiceFromAnotherDeviceIsAppliedAtOnce) {
    auto store = makeStore();
    store->selectLanguage(AppLanguagePreference::de);  // a pending refresh that the cloud value overtakes
    sandbox.defaults().setString("lexomir.appLanguage", "ja");
    notifications.post(UbiquitousPreferences::didApplyFromCloudNotification);
    sandbox.queue().runPending();
    EXPECT_EQ(store->preference(), AppLanguagePreference::ja);
    EXPECT_EQ(store->appliedRootLanguageCode(), "ja");
    EXPECT_EQ(catalogue.text("only.ja"), "日本語だけ");
    sandbox.queue().advance(Milliseconds(1000));
    EXPECT_EQ(store->appliedRootLanguageCode(), "ja");
}

TEST_F(AppLanguageStoreTest, ReportsChangedChoicesByTheirBaseLanguage) {
    auto store = makeStore();
    store->selectLanguage(AppLanguagePreference::zhHant);
    store->selectLanguage(AppLanguagePreference::zhHant);
    store->selectLanguage(AppLanguagePreference::ptBR);
    store->selectLanguage(AppLanguagePreference::system);
    std::vector<std::string> values;
    for (const auto& [signal, parameters] : analytics->events) {
        EXPECT_EQ(signal, "Settings.changed");
        EXPECT_EQ(parameters.at("key"), "app_language");
        EXPECT_EQ(parameters.at("edition"), "test");
        values.push_back(parameters.at("value"));
    }
    EXPECT_EQ(values, (std::vector<std::string>{"zh", "pt", "system"}));
}
