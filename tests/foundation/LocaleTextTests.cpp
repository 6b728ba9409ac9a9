// Locale-aware ordering ignoring case, and containment ignoring case and diacritics.
#include <gtest/gtest.h>

#include <thread>

#include "Quillar/foundation/text/LocaleText.h"

namespace quillar::test {
namespace {

TEST(LocaleText, ComparesIgnoringCaseButNotAccents) {
    const struct {
        const char *a, *b, *locale;
        int sign;
    } cases[] = {
        {"apple", "APPLE", "en", 0}, {"apple", "Banana", "en", -1}, {"resume", "résumé", "en", -1},
        {"Öl", "Zebra", "de", -1},   {"Öl", "Zebra", "sv", 1},      {"Zebra", "zebra", "xx-unknown", 0},
    };
    for (const auto& c : cases) {
        const int result = LocaleText::compare(c.a, c.b, c.locale);
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b << " in " << c.locale;
    }
}

TEST(LocaleText, ContainsIgnoringCaseAndDiacritics) {
    const struct {
        const char *haystack, *needle, *locale;
        bool found;
    } cases[] = {
        {"Étude of graphs", "etude", "en", true}, {"cafe culture", "CAFÉ", "en", true},
        {"graphs", "", "en", false},              {"", "a", "en", false},
        {"Århus", "aa", "da", true},              {"Aarhus", "å", "da", true},
        {"Århus", "a", "da", false},              {"İstanbul", "i", "tr", true},
        {"ıstanbul", "i", "tr", false},           {"Straße", "strasse", "de", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocaleText::contains(c.haystack, c.needle, c.locale), c.found)
            << "'" << c.needle << "' in '" << c.haystack << "' (" << c.locale << ")";
}

TEST(LocaleText, EveryThreadUsesItsOwnCollators) {
    bool found = false;
    int order = 0;
    std::thread worker([&] {
        found = LocaleText::contains("Naïve Bayes", "naive", "en");
        order = LocaleText::compare("a", "B", "en");
    });
    worker.join();
    EXPECT_TRUE(found);
    EXPECT_LT(order, 0);
}

}  // namespace
}  // namespace quillar::test
