#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/figures/SafeFileNames.h"

namespace quillar {
namespace {

TEST(SafeFileNames, BaseNameOfATitle) {
    std::string emoji, accented;
    for (int i = 0; i < 80; ++i) emoji += "\U0001F600";
    // One character of 13 bytes: a letter with six combining accents.
    for (int i = 0; i < 80; ++i) accented += "a\u0301\u0301\u0301\u0301\u0301\u0301";
    const std::string hundred = std::string(79, 'a') + " " + std::string(20, 'b');
    struct Case {
        std::string title, name;
    };
    const std::vector<Case> cases = {
        {"A/B: test?", "A B test"},
        {"Results...", "Results"},
        {"Version 2.1 notes", "Version 2.1 notes"},
        {hundred, std::string(79, 'a')},
        {"/:*?\"<>|\\ \t", "paper"},
        {"", "paper"},
        {"Line\nbreak\r\nhere\u2028now", "Line break here now"},
        {"Bell\u0007and\u200Bzero width", "Bell and zero width"},
        {"  Caf\u00E9 \u00A0 notes  ", "Caf\u00E9 notes"},
        {emoji, emoji.substr(0, 50 * 4)},
        {accented, accented.substr(0, 15 * 13)},
    };
    for (const auto& c : cases) {
        const std::string name = safeFileBaseName(c.title);
        EXPECT_EQ(name, c.name) << c.title;
        EXPECT_LE(name.size(), maxFileBaseNameBytes);
    }
}

TEST(SafeFileNames, ListsAreMadeUniqueIgnoringCase) {
    EXPECT_EQ(safeFileBaseNames({"My Paper", "my paper.", "MY PAPER?", "Other"}),
              (std::vector<std::string>{"My Paper", "my paper-2", "MY PAPER-3", "Other"}));
    EXPECT_EQ(uniqueFileNames({"Table 3", "Table 3", "Table 3-2", "table 3-2", "Table 3"}),
              (std::vector<std::string>{"Table 3", "Table 3-2", "Table 3-2-2", "table 3-2-3", "Table 3-3"}));
    EXPECT_EQ(uniqueFileNames({"A", "A-3", "A", "A", "A"}),
              (std::vector<std::string>{"A", "A-3", "A-2", "A-4", "A-5"}));
}

}  // namespace
}  // namespace quillar
