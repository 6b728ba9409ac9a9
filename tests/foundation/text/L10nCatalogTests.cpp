#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(QUILLAR_TEST_FIXTURES) / "l10n";

L10nCatalog fixtureCatalogue(std::optional<std::string> stored = std::nullopt, std::string system = "en") {
    return L10nCatalog(L10nCatalog::Sources{kFixtures, [stored] { return stored; }, [system] { return system; }});
}

std::string lookUp(const std::string& key, const std::string& language) {
    auto catalogue = fixtureCatalogue();
    catalogue.setLanguageCode(language);
    return catalogue.text(key);
}

}  // namespace

TEST(L10nCatalog, ChoosesTheLanguageThenItsBaseThenEnglishThenJapaneseThenTheKey) {
    struct Case {
        const char* key;
        const char* language;
        const char* expected;
    } cases[] = {
        {"greeting", "de", "Hallo"},
        {"greeting", "en", "Hello"},
        {"greeting", "fr", "Hello"},            // fr-CA.lproj is no interface language and is never read
        {"greeting", "it", "Hello"},            // a malformed strings file contributes nothing
        {"en.and.zhHans", "zh-Hant", "简体中文"},  // base language zh before English
        {"only.en", "pt-BR", "English only"},
        {"only.ja", "pt-BR", "日本語だけ"},
        {"only.de.ko\\n", "fr", "only.de.ko\n"},  // the key itself, escapes resolved
        {"no.such.key\\twith\\nescapes", "de", "no.such.key\\twith\\nescapes"},  // no entry: unchanged
        {"escaped.newline", "en", "first\nsecond\tthird"},
        {"real.newline", "en", "first\nsecond"},
        {"Greeting", "en", "Greeting"},  // keys match case-sensitively
    };
    for (const auto& c : cases) EXPECT_EQ(lookUp(c.key, c.language), c.expected) << c.key << " in " << c.language;
}

TEST(L10nCatalog, StringsFilesWinOverTheStringCatalogueWhichFillsWhatTheyLack) {
    EXPECT_EQ(lookUp("both.sources", "en"), "From the strings file");
    EXPECT_EQ(lookUp("both.sources", "fr"), "Du catalogue");
    EXPECT_EQ(lookUp("catalogue.only", "de"), "Nur im Katalog");
    // A value that is not a text is skipped; so is an entry without any text.
    EXPECT_EQ(lookUp("catalogue.only", "en"), "catalogue.only");
    EXPECT_EQ(lookUp("no.texts", "en"), "no.texts");

    auto strings = L10nCatalog::loadStringsTables(kFixtures);
    EXPECT_FALSE(strings.count("Ciao"));
    EXPECT_EQ(strings.at("greeting").size(), 2u);  // en and de; it is malformed, fr-CA is not read
}

TEST(L10nCatalog, MissingResourcesGiveKeysAndNoErrors) {
    quillar::test::TemporaryFolder empty;
    L10nCatalog catalogue(L10nCatalog::Sources{empty.path(), {}, {}});
    EXPECT_EQ(catalogue.text("greeting"), "greeting");
    EXPECT_EQ(catalogue.languageCode(), "en");
}

TEST(L10nCatalog, ResolvesTheStoredChoiceElseTheSystemLanguageOnceThenFollowsTheStore) {
    EXPECT_EQ(fixtureCatalogue("de", "ko").languageCode(), "de");
    EXPECT_EQ(fixtureCatalogue("system", "ko").languageCode(), "ko");
    EXPECT_EQ(fixtureCatalogue("DE", "ko").languageCode(), "ko");  // unrecognised counts as the system choice
    EXPECT_EQ(fixtureCatalogue(std::nullopt, "ja").languageCode(), "ja");

    std::optional<std::string> stored = "de";
    L10nCatalog catalogue(L10nCatalog::Sources{kFixtures, [&] { return stored; }, [] { return "en"; }});
    EXPECT_EQ(catalogue.text("greeting"), "Hallo");
    stored = "en";  // resolved once: a later stored value is not read again
    EXPECT_EQ(catalogue.text("greeting"), "Hallo");
    catalogue.setLanguageCode("en");
    EXPECT_EQ(catalogue.text("greeting"), "Hello");
}

TEST(L10nCatalog, FormatsWithTheLanguageInForce) {
    auto catalogue = fixtureCatalogue("en");
    EXPECT_EQ(catalogue.format("count.files", {std::int64_t(3), std::string("two")}), "3 files, two selected");
    EXPECT_EQ(catalogue.format("ratio", {1.25}), "Ratio 1.2");
    catalogue.setLanguageCode("de");
    EXPECT_EQ(catalogue.format("ratio", {1.5}), "Verhältnis 1,5");
}

TEST(L10nCatalog, ArgumentsThatDoNotFitFallBackToEnglishThenTheKeyAndAreLogged) {
    quillar::test::IsolatedAppFolders folders;
    DiagnosticsLog::resetForTesting();
    auto catalogue = fixtureCatalogue("de");
    // The German text wants an integer first; the English text takes the two texts.
    EXPECT_EQ(catalogue.format("bad.translation", {std::string("3"), std::string("5")}), "3 of 5");
    // Neither text fits a missing argument or a text where an integer is due.
    EXPECT_EQ(catalogue.format("bad.everywhere", {}), "bad.everywhere");
    EXPECT_EQ(catalogue.format("bad.everywhere", {std::string("x")}), "bad.everywhere");

    auto lines = DiagnosticsLog::recentLines();
    auto mentions = [&](const std::string& key) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(key) != l.npos; });
    };
    EXPECT_EQ(mentions("bad.translation"), 1);
    EXPECT_EQ(mentions("bad.everywhere"), 1);  // once per key
    DiagnosticsLog::resetForTesting();
}

TEST(L10nCatalog, LooksUpFromWorkerThreadsWhileTheLanguageChanges) {
    auto catalogue = fixtureCatalogue("en");
    std::atomic<bool> stop{false};
    std::atomic<int> unexpected{0};
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&] {
            while (!stop) {
                std::string text = catalogue.format("ratio", {0.5});
                if (text != "Ratio 0.5" && text != "Verhältnis 0,5") ++unexpected;
            }
        });
    for (int i = 0; i < 2000; ++i) catalogue.setLanguageCode(i % 2 ? "de" : "en");
    stop = true;
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(unexpected, 0);
}
