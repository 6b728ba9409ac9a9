#include <gtest/gtest.h>

#include "Quillar/structure/legacy/ShippedStructure11/classification/LineRoles.h"
#include "tests/structure/legacy/LegacyLineFixture.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using test::makeLine;

struct RoleCase {
    const char* name;
    Line line;
    LineRole role;
    std::string bodyFont = "Times-Roman";
};

// A line of the given text and size whose box lies between bottom and bottom + 10 on a 792-point page.
Line lineAt(std::string text, double bottom, double size = 10) {
    return makeLine(std::move(text), 72, bottom + 10, 300, bottom, size);
}

Line with(Line line, void (*change)(Line&)) {
    change(line);
    return line;
}

TEST(LegacyLineRoles, RolesByTheCascade) {
    const std::string forty(40, 'x');
    RoleCase cases[] = {
        {"80 characters in the header band", lineAt(std::string(80, 'a'), 755), LineRole::headerFooter},
        {"81 characters in the header band", lineAt(std::string(81, 'a'), 755), LineRole::paragraph},
        {"a larger running title in the header band", lineAt("Running title", 755, 14), LineRole::heading},
        {"page number at 10 % of the height", lineAt("12", 79.2), LineRole::headerFooter},
        {"five digits there", lineAt("12345", 79.2), LineRole::paragraph},
        {"a roman page number there", lineAt("iv", 79.2), LineRole::paragraph},
        {"an empty line near the bottom", lineAt("", 60), LineRole::headerFooter},
        {"a caption", lineAt("Figure 3: Results", 400), LineRole::caption},
        {"a bare CJK caption", lineAt("図 写真の例", 400), LineRole::caption},
        {"a bold, large contents line", with(lineAt("2 Methods ........ 14", 400, 14), [](Line& l) { l.isBold = true; }),
         LineRole::paragraph},
        {"a large line of a cluster", with(lineAt("x = y", 400, 14), [](Line& l) { l.equationCluster = 3; }),
         LineRole::equation},
        {"a formula of 1.2 body sizes without a cluster",
         with(lineAt("x = y + z + w", 400, 12), [](Line& l) { l.columnIndent = 20; }), LineRole::heading},
        {"a body-size formula", with(lineAt("x = y + z + w", 400), [](Line& l) { l.columnIndent = 20; }),
         LineRole::equation},
        {"a smaller line", lineAt("A footnote in a smaller size", 400, 8), LineRole::paragraph},
        {"bold at body size", with(lineAt(forty, 400), [](Line& l) { l.isBold = true; }), LineRole::heading},
        {"plain at body size", lineAt(forty, 400), LineRole::paragraph},
        {"numbered 2.3 at body size", lineAt("2.3 Results of the study", 400), LineRole::heading},
        {"141 characters, bold", with(lineAt(std::string(141, 'x'), 400), [](Line& l) { l.isBold = true; }),
         LineRole::paragraph},
        {"140 characters, bold", with(lineAt(std::string(140, 'x'), 400), [](Line& l) { l.isBold = true; }),
         LineRole::heading},
        {"a Gothic line under a Mincho body",
         with(lineAt("研究の方法について", 400), [](Line& l) { l.fontName = "ABCDEF+MS-Gothic"; }),
         LineRole::heading, "MS-Mincho"},
        {"a Gothic line opening with 図",
         with(lineAt("図の説明を行う", 400), [](Line& l) { l.fontName = "MS-Gothic"; }), LineRole::paragraph,
         "MS-Mincho"},
        {"a Gothic line opening with 真",
         with(lineAt("真の値を求める", 400), [](Line& l) { l.fontName = "MS-Gothic"; }), LineRole::paragraph,
         "MS-Mincho"},
        {"a bold Gothic line opening with 表",
         with(lineAt("表の見方", 400), [](Line& l) { l.fontName = "MS-Gothic", l.isBold = true; }),
         LineRole::heading, "MS-Mincho"},
        {"a Gothic line under a Gothic body",
         with(lineAt("研究の方法について", 400), [](Line& l) { l.fontName = "MS-Gothic"; }), LineRole::paragraph,
         "MS-Gothic"},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyLine(c.line, c.bodyFont, 10), c.role) << c.name;
}

TEST(LegacyLineRoles, DisplayEquationLooks) {
    auto formula = [](std::string text, double mathRatio, double indent) {
        Line line = lineAt(std::move(text), 400);
        line.mathFontRatio = mathRatio;
        line.columnIndent = indent;
        return line;
    };
    EXPECT_TRUE(looksLikeDisplayEquation(formula("E = mc^2 (1)", 0.3, 0)));
    EXPECT_FALSE(looksLikeDisplayEquation(formula("x=1 y=2 z=3", 1, 20)));
    EXPECT_TRUE(looksLikeDisplayEquation(formula("a≤b+c+d", 0.4, 20)));
    EXPECT_FALSE(looksLikeDisplayEquation(formula("a≤b+c+d", 0.4, 8)));
    EXPECT_TRUE(looksLikeDisplayEquation(formula("where we see (3)", 0, 0)));  // one word, few tokens
    EXPECT_FALSE(looksLikeDisplayEquation(formula("where this holds (3)", 0, 0)));
    Line tail = formula("x = y + z", 1, 20);
    tail.isInlineTail = true;
    EXPECT_FALSE(looksLikeDisplayEquation(tail));
}

TEST(LegacyLineRoles, CJKFontNames) {
    EXPECT_TRUE(isCJKSerifFontName("HiraMinProN-W3"));
    EXPECT_FALSE(isCJKSansFontName("KozGoPr6N-Medium"));  // no fragment of the table
    EXPECT_TRUE(isCJKSansFontName("NotoSansCJKjp-Regular"));
    EXPECT_FALSE(isCJKSerifFontName("Times-Roman"));
}

std::vector<Line> runningHeads(const std::string& text, int pages) {
    std::vector<Line> lines;
    for (int page = 0; page < pages; ++page) lines.push_back(makeLine(text + std::to_string(page + 3), 72, 700, 300, 690, 12, page));
    return lines;
}

TEST(LegacyRunningHeads, HeadingsRepeatingOnEnoughPagesBecomeFurniture) {
    EXPECT_EQ(furnitureKey("Chapter 3"), furnitureKey("Chapter 4"));
    EXPECT_EQ(furnitureKey(" Journal  of\tThings 12 "), "JOURNAL OF THINGS");
    EXPECT_EQ(furnitureKey("١٢٣"), "");

    struct Case {
        std::int64_t pageCount;
        int repeatedOn;
        bool becomesFurniture;
    } cases[] = {{6, 3, true}, {6, 2, false}, {8, 4, true}, {8, 3, false}, {10, 5, true}, {10, 4, false},
                 {2, 2, false}};
    for (const auto& c : cases) {
        auto lines = runningHeads("Chapter ", c.repeatedOn);
        lines.push_back(makeLine("Chapter 9", 72, 600, 300, 590, 12, 0));  // a second time on page 0 counts once
        std::vector<LineRole> roles(lines.size(), LineRole::heading);
        markRepeatedFurniture(roles, lines, c.pageCount);
        for (auto role : roles)
            EXPECT_EQ(role, c.becomesFurniture ? LineRole::headerFooter : LineRole::heading)
                << c.pageCount << " pages, repeated on " << c.repeatedOn;
    }

    auto lines = runningHeads("Journal ", 6);
    std::vector<LineRole> roles(lines.size(), LineRole::paragraph);
    markRepeatedFurniture(roles, lines, 6);
    EXPECT_EQ(roles, std::vector<LineRole>(6, LineRole::paragraph));
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
