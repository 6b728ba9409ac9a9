#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/figures/TableGridBuilder.h"

namespace quillar {
namespace {

using Confidence = TableGrid::Confidence;
using Rows = std::vector<std::vector<std::string>>;

// A piece of text starting at x.
struct Placed {
    double x;
    std::string text;
};

// The glyphs of one printed line: each character a box half as wide as the font size and as tall, side by side from
// the piece's x, spaces as space glyphs.
std::vector<PDFGlyph> line(double bottom, const std::vector<Placed>& pieces, double size = 10, bool bold = false) {
    std::vector<PDFGlyph> glyphs;
    for (const auto& piece : pieces) {
        double x = piece.x;
        for (char32_t scalar : scalars(utf16(piece.text))) {
            glyphs.push_back({std::int64_t(glyphs.size()), x, bottom, x + size / 2, bottom + size, size, bold,
                              std::uint32_t(scalar)});
            x += size / 2;
        }
    }
    return glyphs;
}

std::vector<PDFGlyph> lines(const std::vector<std::vector<PDFGlyph>>& printed) {
    std::vector<PDFGlyph> all;
    for (const auto& one : printed) all.insert(all.end(), one.begin(), one.end());
    return all;
}

TableRule horizontal(double y, double x0, double x1) { return {x0, y, x1, y, 0.5}; }
TableRule vertical(double x, double y0, double y1) { return {x, y0, x, y1, 0.5}; }

TEST(TableGridBuilder, FullyRuledTableGivesItsCellsAndOneHeaderRow) {
    const auto glyphs = lines({
        line(700, {{100, "Name"}, {200, "Mass"}, {300, "Unit"}}),
        line(680, {{100, "alpha ray"}, {200, "1.5"}, {300, "kg"}}),
        line(660, {{100, "beta"}, {200, "2.25"}, {300, "g"}}),
        line(640, {{100, "gamma"}, {200, "7"}, {300, "mg"}}),
    });
    std::vector<TableRule> rules;
    for (double y : {715.0, 695.0, 675.0, 655.0, 635.0}) rules.push_back(horizontal(y, 90, 390));
    for (double x : {90.0, 190.0, 290.0, 390.0}) rules.push_back(vertical(x, 635, 715));

    const TableGrid grid = TableGridBuilder::build(glyphs, rules);

    EXPECT_EQ(grid.rows, (Rows{{"Name", "Mass", "Unit"}, {"alpha ray", "1.5", "kg"}, {"beta", "2.25", "g"},
                               {"gamma", "7", "mg"}}));
    EXPECT_EQ(grid.headerRows, 1);
    EXPECT_EQ(grid.confidence, Confidence::high);
    EXPECT_EQ(grid.notes, (std::vector<std::string>{"columns from rules", "rows from rules"}));
}

TEST(TableGridBuilder, InputWithoutTextGivesTheEmptyGrid) {
    const std::vector<std::vector<PDFGlyph>> inputs = {
        {},
        line(700, {{100, "   "}}),
        {{0, 100, 700, 100, 710, 10, false, 'a'}, {1, 110, 700, 115, 700, 10, false, 'b'}},  // zero width, zero height
        {{0, 100, 700, 105, 710, 10, false, 0x07}},                                           // a control character
    };
    for (const auto& glyphs : inputs) {
        const TableGrid grid = TableGridBuilder::build(glyphs, {horizontal(715, 90, 390)});
        EXPECT_EQ(grid, TableGrid::empty());
        EXPECT_EQ(grid.confidence, Confidence::low);
        EXPECT_EQ(grid.notes, std::vector<std::string>{"no text layer"});
    }
}

TEST(TableGridBuilder, FragmentsOfOneLine) {
    struct Case {
        const char* what;
        std::vector<PDFGlyph> glyphs;
        double fontSize;
        std::vector<std::string> texts;
    };
    const auto glyph = [](double left, double width, std::uint32_t scalar) {
        return PDFGlyph{0, left, 700, left + width, 705, 5, false, scalar};
    };
    const std::vector<Case> cases = {
        {"ligature spelled out", {glyph(0, 5, 0xFB01), glyph(5, 3, 'x')}, 5, {"fix"}},
        {"soft hyphen joins word parts", {glyph(0, 3, 't'), glyph(3, 3, 'a'), glyph(6, 2, 0xAD), glyph(8, 3, 'b')}, 5,
         {"tab"}},
        {"CJK ideographs 2 points apart stay joined", {glyph(0, 5, U'表'), glyph(7, 5, U'格')}, 5, {"表格"}},
        {"Latin letters 2 points apart get a space", {glyph(0, 3, 'a'), glyph(5, 3, 'b')}, 5, {"a b"}},
        {"3.5 points apart at size 5: one fragment", {glyph(0, 3, 'a'), glyph(6.5, 3, 'b')}, 5, {"a b"}},
        {"3.6 points apart at size 5: two fragments", {glyph(0, 3, 'a'), glyph(6.6, 3, 'b')}, 5, {"a", "b"}},
        {"6 points apart at size 10: one fragment", {glyph(0, 3, 'a'), glyph(9, 3, 'b')}, 10, {"a b"}},
        {"6.1 points apart at size 10: two fragments", {glyph(0, 3, 'a'), glyph(9.1, 3, 'b')}, 10, {"a", "b"}},
        {"a space glyph beyond the split gap is dropped", {glyph(0, 3, 'a'), glyph(9, 3, ' '), glyph(12, 3, 'b')}, 5,
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        for (const auto& fragment : TableGridBuilder::fragments(c.glyphs, c.fontSize)) texts.push_back(fragment.text);
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST(TableGridBuilder, FragmentEndingInSoftHyphenJoinsTheNextInItsCell) {
    TableGridBuilder::Notes notes;
    const TableGridBuilder::Line pieces = {{"hyphen", 100, 130, 710, 700, 10, false, true},
                                           {"ated", 140, 160, 710, 700, 10, false, false},
                                           {"word", 165, 185, 710, 700, 10, false, false}};
    const auto cells = TableGridBuilder::cells(pieces, {}, notes);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text, "hyphenated word");
    EXPECT_EQ(cells[0].pieces, 3);
}

TEST(TableGridBuilder, GapSeparatorsNeedSixEmptyBinsAwayFromTheEdges) {
    const auto fragment = [](double left, double right) {
        return TableGridBuilder::Fragment{"x", left, right, 710, 700, 10, false, false};
    };
    // 10 to 13.5 leaves bins 21…26 empty: a separator in their middle.
    EXPECT_EQ(TableGridBuilder::gapSeparators({{fragment(0, 10), fragment(13.5, 23.5)}}, 0, 23.5),
              std::vector<double>{12.0});
    // 10 to 13 leaves only bins 21…25.
    EXPECT_TRUE(TableGridBuilder::gapSeparators({{fragment(0, 10), fragment(13, 23)}}, 0, 23).empty());
    // With 7 lines a bin covered by one line counts as empty, but a strip at the left edge never separates.
    std::vector<TableGridBuilder::Line> indented(6, {fragment(10, 30)});
    indented.push_back({fragment(0, 30)});
    EXPECT_TRUE(TableGridBuilder::gapSeparators(indented, 0, 30).empty());
    // A span wider than any page, or not finite, gives nothing rather than billions of counters.
    EXPECT_TRUE(TableGridBuilder::gapSeparators({{fragment(-1e9, 0), fragment(10, 1e9)}}, -1e9, 1e9).empty());
    EXPECT_TRUE(TableGridBuilder::gapSeparators({{fragment(0, 10)}}, 0, std::numeric_limits<double>::infinity()).empty());
}

// Four unruled columns: "beta" continues the row above, "4.5" alone does not.
std::vector<PDFGlyph> unruledTable() {
    return lines({
        line(700, {{100, "Method"}, {200, "Speed"}, {300, "Size"}, {400, "Note"}}),
        line(680, {{100, "alpha"}, {200, "1.5"}, {300, "2"}, {400, "fast"}}),
        line(660, {{100, "beta"}}),
        line(640, {{100, "gamma"}, {200, "2.5"}, {300, "3"}, {400, "slow"}}),
        line(620, {{100, "4.5"}}),
    });
}

TEST(TableGridBuilder, GradesAndNotesOfWholeTables) {
    struct Case {
        const char* what;
        std::vector<PDFGlyph> glyphs;
        std::vector<TableRule> rules;
        Rows rows;
        std::int64_t headerRows;
        Confidence confidence;
        std::vector<std::string> notes;
    };
    // Glyphs twice as wide as tall: printed sideways.
    std::vector<PDFGlyph> sideways = lines({line(700, {{100, "ab"}, {200, "cd"}}), line(680, {{100, "ef"}, {200, "gh"}})});
    for (auto& g : sideways) g.top = g.bottom + (g.right - g.left) / 2;
    const std::vector<TableRule> twoColumnFrame = {vertical(90, 615, 715), vertical(190, 615, 715),
                                                   vertical(290, 615, 715)};
    const std::vector<Case> cases = {
        {"continuation lines merge, a number alone starts a row", unruledTable(), {},
         {{"Method", "Speed", "Size", "Note"}, {"alpha beta", "1.5", "2", "fast"}, {"gamma", "2.5", "3", "slow"},
          {"4.5", "", "", ""}},
         1, Confidence::medium, {"sparse rows"}},
        {"a ruled gap always starts a new row", unruledTable(),
         {horizontal(695, 90, 500), horizontal(675, 90, 500), horizontal(615, 90, 500)},
         {{"Method", "Speed", "Size", "Note"}, {"alpha", "1.5", "2", "fast"}, {"beta", "", "", ""},
          {"gamma", "2.5", "3", "slow"}, {"4.5", "", "", ""}},
         1, Confidence::medium, {"many empty cells", "sparse rows"}},
        {"sideways text", sideways, {}, {{"ab", "cd"}, {"ef", "gh"}}, 1, Confidence::low, {"rotated"}},
        {"one column", lines({line(700, {{100, "10"}}), line(680, {{100, "20"}}), line(660, {{100, "30"}})}), {},
         {{"10"}, {"20"}, {"30"}}, 1, Confidence::low, {"one column", "sparse rows"}},
        {"note line below the bottom rule dropped",
         lines({line(700, {{100, "Key"}, {200, "Value"}}), line(680, {{100, "a"}, {200, "1"}}),
                line(660, {{100, "b"}, {200, "2"}}), line(640, {{100, "* estimated"}})}),
         {horizontal(715, 90, 300), horizontal(655, 90, 300)}, {{"Key", "Value"}, {"a", "1"}, {"b", "2"}}, 1,
         Confidence::high, {"footnote dropped"}},
        {"nothing dropped when every line lies below the rules",
         lines({line(700, {{100, "Key"}, {200, "Value"}}), line(680, {{100, "a"}, {200, "1"}})}),
         {horizontal(760, 90, 300), horizontal(730, 90, 300)}, {{"Key", "Value"}, {"a", "1"}}, 1, Confidence::high, {}},
        {"small wide last line dropped as a footnote",
         lines({line(700, {{100, "Key"}, {200, "Value"}}), line(680, {{100, "a"}, {200, "1"}}),
                line(660, {{100, "b"}, {200, "2"}}), line(640, {{100, "c"}, {200, "3"}}),
                line(620, {{100, "d"}, {200, "4"}}), line(600, {{100, "e"}, {200, "5"}}),
                line(585, {{100, "Values are approximate ones"}}, 8)}),
         {}, {{"Key", "Value"}, {"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}, 1, Confidence::high,
         {"footnote dropped"}},
        {"fragments across a ruled column boundary go where they start, noted once",
         lines({line(700, {{100, "Head"}, {200, "Other"}}), line(680, {{150, "wide spanning"}, {250, "x"}}),
                line(660, {{160, "also spanning"}, {250, "y"}}), line(640, {{100, "c"}, {200, "d"}})}),
         twoColumnFrame, {{"Head", "Other"}, {"wide spanning", "x"}, {"also spanning", "y"}, {"c", "d"}}, 1,
         Confidence::high, {"columns from rules", "spanning cell"}},
        {"a ruled band of two fragments a line is not subdivided",
         lines({line(700, {{100, "ab"}, {150, "cd"}, {200, "ef"}}), line(680, {{100, "ab"}, {150, "cd"}, {200, "ef"}}),
                line(660, {{100, "ab"}, {150, "cd"}, {200, "ef"}})}),
         twoColumnFrame, {{"ab cd", "ef"}, {"ab cd", "ef"}, {"ab cd", "ef"}}, 1, Confidence::medium,
         {"columns from rules", "words collide in cells"}},
        {"a ruled band of three fragments a line is subdivided at its gaps",
         lines({line(700, {{100, "ab"}, {130, "cd"}, {160, "gh"}, {200, "ef"}}),
                line(680, {{100, "ab"}, {130, "cd"}, {160, "gh"}, {200, "ef"}})}),
         twoColumnFrame, {{"ab", "cd", "gh", "ef"}, {"ab", "cd", "gh", "ef"}}, 1, Confidence::high,
         {"columns from rules"}},
        {"bold leading lines are the header",
         lines({line(700, {{100, "Group"}, {200, "Value"}}, 10, true), line(680, {{100, "name"}, {200, "unit"}}, 10, true),
                line(660, {{100, "a"}, {200, "1"}}), line(640, {{100, "b"}, {200, "2"}}), line(620, {{100, "c"}, {200, "3"}})}),
         {}, {{"Group", "Value"}, {"name", "unit"}, {"a", "1"}, {"b", "2"}, {"c", "3"}}, 2, Confidence::high, {}},
        {"ruled bands join hyphenated words",
         lines({line(700, {{100, "Head"}, {200, "Other"}}), line(680, {{100, "multi-"}, {200, "-"}}),
                line(660, {{100, "column"}, {200, "x"}}), line(640, {{100, "last"}, {200, "row"}})}),
         [&] {
             auto rules = twoColumnFrame;
             for (double y : {715.0, 695.0, 655.0, 615.0}) rules.push_back(horizontal(y, 90, 290));
             return rules;
         }(),
         {{"Head", "Other"}, {"multicolumn", "- x"}, {"last", "row"}}, 1, Confidence::high,
         {"columns from rules", "rows from rules"}},
    };
    for (const auto& c : cases) {
        const TableGrid grid = TableGridBuilder::build(c.glyphs, c.rules);
        EXPECT_EQ(grid.rows, c.rows) << c.what;
        EXPECT_EQ(grid.headerRows, c.headerRows) << c.what;
        EXPECT_EQ(grid.confidence, c.confidence) << c.what;
        EXPECT_EQ(grid.notes, c.notes) << c.what;
    }
}

TEST(TableGridBuilder, BrokenGeometryGivesAGridWithoutAHugeHistogram) {
    auto glyphs = unruledTable();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    glyphs.push_back({90, -1e9, 600, 1e9, 610, 10, false, 'W'});
    glyphs.push_back({91, nan, 600, 120, 610, 10, false, 'Q'});
    glyphs.push_back({92, 130, 600, 140, 610, nan, false, 'J'});
    const std::vector<TableRule> rules = {{nan, 700, 400, 700, 1}, vertical(150, 600, std::numeric_limits<double>::infinity())};

    const TableGrid grid = TableGridBuilder::build(glyphs, rules);

    EXPECT_FALSE(grid.rows.empty());
    for (const auto& row : grid.rows)
        for (const auto& cell : row) {
            EXPECT_EQ(cell.find('Q'), std::string::npos);
            EXPECT_EQ(cell.find('J'), std::string::npos);
        }
}

TEST(TableGridBuilder, MergeRulesJoinsCollinearPieces) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TableRule> merged = TableGridBuilder::mergeRules(
        {
            vertical(50, 0, 40),
            {130, 100.4, 50.5, 100.4, 1.0},  // drawn right to left
            horizontal(100, 0, 50),
            {60, 0, 60, 30, 0.25},
            vertical(50.8, 40.5, 80),
            horizontal(200, 0, 50),
            {nan, 10, 20, 10, 1},
        },
        1);
    EXPECT_EQ(merged, (std::vector<TableRule>{{0, 100.2, 130, 100.2, 1.0},
                                              horizontal(200, 0, 50),
                                              {50.4, 0, 50.4, 80, 0.5},
                                              {60, 0, 60, 30, 0.25}}));
}

TEST(TableGridBuilder, OrderedUniqueKeepsFirstOccurrences) {
    EXPECT_EQ(orderedUnique({"b", "a", "b", "c", "a"}), (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
}  // namespace quillar
