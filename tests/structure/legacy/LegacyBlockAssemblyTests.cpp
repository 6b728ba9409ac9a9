#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockAssembly.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/BlockRules.h"
#include "Quillar/structure/legacy/ShippedStructure11/rows/InlineMathSpanMerging.h"
#include "tests/structure/legacy/LegacyLineFixture.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

using test::makeLine;
using Role = LineRole;

// A line 10 points tall whose top is `top`, in the given size.
Line at(std::string text, double top, double size = 10, std::int64_t page = 0) {
    return makeLine(std::move(text), 72, top, 300, top - 10, size, page);
}

const std::string longText(130, 'w');  // a paragraph line that ends the front matter

TEST(LegacyBlockRules, ContinuationTest) {
    Line last = at("last", 700);  // bottom at 690
    Line mixedLast = last;
    mixedLast.significantSizes = {10, 12};
    auto tail = [](Line line) {
        line.isInlineTail = true;
        return line;
    };
    struct Case {
        const char* name;
        Line line;
        const Line& last;
        bool continues;
    } cases[] = {
        {"same size, 1.8 sizes below", at("next", 672), last, true},
        {"same size, further", at("next", 671.5), last, false},
        {"sizes that agree, 1.08 of the larger below", at("next", 677.1, 12), mixedLast, true},
        {"sizes that agree, further", at("next", 676.9, 12), mixedLast, false},
        {"sizes that do not agree", at("next", 688, 12), last, false},
        {"a page break", at("next", 688, 10, 1), last, false},
        {"a contents line", at("Methods ..... 4", 688), last, false},
        {"a little above", at("next", 710), last, true},
        {"far above: a new column", at("next", 800), last, false},
        {"far above, as an inline tail", tail(at("next", 800)), last, true},
        {"an inline tail far below", tail(at("next", 660)), last, false},
    };
    for (const auto& c : cases) EXPECT_EQ(lineContinuesBlock(c.line, &c.last), c.continues) << c.name;
    EXPECT_FALSE(lineContinuesBlock(last, nullptr));
}

TEST(LegacyBlockRules, SeparatorsTextAndLineMap) {
    struct Case {
        std::u16string earlier, later, separator;
    } cases[] = {
        {u"漢字", u"ひらがな", u""}, {u"end.", u"漢字", u" "}, {u"文。", u"abc", u""},  {u"abc", u"，", u""},
        {u"１２", u"３", u""},       {u"abc", u"def", u" "}, {u"", u"x", u" "},        {u"Ｘ", u"y", u" "},
    };
    for (const auto& c : cases) EXPECT_EQ(lineSeparator(c.earlier, c.later), c.separator) << utf8(c.earlier);

    Line noSize = at("漢字", 680, 0);
    noSize.startCharacterIndex = 40;
    std::vector<Line> lines{at("first 𝑥", 700), at("second", 690), noSize, at("かな", 670)};
    EXPECT_EQ(joinedLineText(lines), u"first 𝑥 second 漢字かな");
    auto map = blockLineMap(lines);
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map[1].blockTextOffset, 9);  // the mathematical x takes two units
    EXPECT_EQ(map[2].blockTextOffset, 16);
    EXPECT_EQ(map[3].blockTextOffset, 18);
    EXPECT_EQ(map[2].pdfStartIndex, 40);
    EXPECT_EQ(map[0].utf16Length, 8);
    EXPECT_FALSE(map[2].fontSize);
    EXPECT_EQ(map[3].fontSize, 10);
}

TEST(LegacyBlockRules, EquationTextPutsTheNumberLast) {
    auto piece = [](std::string text, double left, double top) { return makeLine(std::move(text), left, top, left + 50, top - 10); };
    // The number line was read first; the other lines go column by column, top down within 2 points.
    EXPECT_EQ(equationBlockText({piece("(3)", 500, 700), piece("+ b", 101.5, 690), piece("x  = a", 100, 700),
                                 piece("y", 200, 710)}),
              u"x = a + b y (3)");
    EXPECT_EQ(equationBlockText({piece("(1) then (2)", 500, 700)}), u"(1) then (2)");
    EXPECT_EQ(equationBlockText({}), u"");
}

DocumentInlineMathSpan span(std::int64_t offset, std::int64_t length, double minX, double minY, double maxX,
                            double maxY, std::int64_t page = 1) {
    return {offset, length, AnnotationPosition{{minX, maxY}, {maxX, minY}, page}, 10, false};
}

TEST(LegacyInlineMath, MergeSuppressAndCap) {
    // Two runs of one formula split by a space merge.
    auto merged = mergeInlineMathSpans({span(4, 3, 124, 690, 140, 700), span(0, 3, 100, 690, 120, 700)});
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].blockTextOffset, 0);
    EXPECT_EQ(merged[0].utf16Length, 7);
    EXPECT_EQ(merged[0].quad, (AnnotationPosition{{100, 700}, {140, 690}, 1}));

    EXPECT_EQ(mergeInlineMathSpans({span(0, 3, 100, 690, 120, 700, 1), span(3, 3, 121, 690, 140, 700, 2)}).size(), 2u);

    // Lying 80 % inside a larger span: suppressed, and the larger one covers it.
    auto covered = mergeInlineMathSpans({span(0, 10, 100, 690, 200, 700), span(20, 2, 110, 689, 120, 697)});
    ASSERT_EQ(covered.size(), 2u);
    EXPECT_TRUE(covered[1].suppressed);
    EXPECT_FALSE(covered[0].suppressed);
    EXPECT_EQ(covered[0].quad, (AnnotationPosition{{100, 700}, {200, 689}, 1}));

    auto equal = mergeInlineMathSpans({span(0, 2, 100, 690, 120, 700), span(20, 2, 105, 690, 125, 700)});
    EXPECT_FALSE(equal[0].suppressed || equal[1].suppressed);

    auto flat = mergeInlineMathSpans({span(0, 10, 100, 690, 200, 700), span(20, 2, 110, 695, 110, 697)});
    EXPECT_FALSE(flat[1].suppressed);

    // Only lists of two or more are capped.
    auto tall = span(0, 2, 100, 600, 120, 700);
    EXPECT_EQ(mergeInlineMathSpans({tall}), std::vector<DocumentInlineMathSpan>{tall});
    auto capped = mergeInlineMathSpans({tall, span(20, 2, 300, 690, 320, 700)});
    EXPECT_EQ(capped[0].quad.topLeft.y, 665);
    EXPECT_EQ(capped[0].quad.bottomRight.y, 635);
}

TEST(LegacyInlineMath, SpansOfABlock) {
    Line withRun = at("let 𝑥 be", 700);
    withRun.mathRuns = {{4, 2, AnnotationPosition{{90, 699}, {96, 691}, 1}}};
    Line tail = makeLine("α+β", 310, 760, 330, 680, 10);  // 80 points tall
    tail.isInlineTail = true;
    Line wordyTail = at("and so on", 690);
    wordyTail.isInlineTail = true;
    auto spans = blockInlineMath({withRun, tail, wordyTail});
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 2u);
    EXPECT_EQ((*spans)[0].blockTextOffset, 4);
    EXPECT_EQ((*spans)[1].blockTextOffset, 10);
    EXPECT_EQ((*spans)[1].utf16Length, 3);
    EXPECT_EQ((*spans)[1].quad.topLeft.y, 735);
    EXPECT_FALSE(blockInlineMath({at("plain words", 700)}));
}

AssembledBlocks assemble(const std::vector<std::pair<Line, Role>>& placed) {
    std::vector<Line> lines;
    std::vector<Role> roles;
    for (const auto& [line, role] : placed) {
        lines.push_back(line);
        roles.push_back(role);
    }
    return assembleBlocks(lines, roles);
}

std::vector<DocumentBlockKind> kindsOf(const AssembledBlocks& assembled) {
    std::vector<DocumentBlockKind> kinds;
    for (const auto& block : assembled.blocks) kinds.push_back(block.kind);
    return kinds;
}

TEST(LegacyBlockAssembly, IdsOrdersAndSections) {
    auto assembled = assemble({{at("Some words before", 760), Role::paragraph},
                               {at("Running head", 40), Role::headerFooter},
                               {at("Introduction", 700, 14), Role::heading},
                               {at("The body starts", 680), Role::paragraph},
                               {at("Figure 1: A plot", 600), Role::caption}});
    ASSERT_EQ(assembled.blocks.size(), 5u);
    const std::optional<std::string> sections[] = {std::nullopt, std::nullopt, "heuristic-block-3",
                                                   "heuristic-block-3", "heuristic-block-3"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(assembled.blocks[i].id, "block-" + std::to_string(i + 1));
        EXPECT_EQ(assembled.blocks[i].readingOrder, std::int64_t(i));
        EXPECT_EQ(assembled.blocks[i].sectionId, sections[i]) << i;
        EXPECT_FALSE(assembled.blocks[i].fingerprint);
    }
    EXPECT_EQ(kindsOf(assembled), (std::vector<DocumentBlockKind>{DocumentBlockKind::paragraph,
                                                                  DocumentBlockKind::headerFooter,
                                                                  DocumentBlockKind::heading,
                                                                  DocumentBlockKind::paragraph,
                                                                  DocumentBlockKind::caption}));

    // A running head between two lines of one paragraph splits it.
    auto split = assemble({{at("one", 700), Role::paragraph},
                           {at("Journal", 40), Role::headerFooter},
                           {at("two", 688), Role::paragraph}});
    EXPECT_EQ(kindsOf(split), (std::vector<DocumentBlockKind>{DocumentBlockKind::paragraph,
                                                              DocumentBlockKind::headerFooter,
                                                              DocumentBlockKind::paragraph}));
}

std::vector<std::string> titlesOf(const std::vector<DocumentOutlineNode>& nodes) {
    std::vector<std::string> titles;
    for (const auto& node : nodes) titles.push_back(node.title);
    return titles;
}

TEST(LegacyBlockAssembly, FrontMatterHeadingsAndOutlineLevels) {
    auto oneEarly = assemble({{at("A Title", 760, 18), Role::heading},
                              {at(longText, 700), Role::paragraph},
                              {at("1 Introduction", 600, 14), Role::heading},
                              {at("1.1 Scope", 500, 12), Role::heading},
                              {at("Notes", 400, 11), Role::heading}});
    EXPECT_EQ(titlesOf(oneEarly.outline), (std::vector<std::string>{"A Title", "1 Introduction"}));
    // Only unnumbered headings rank sizes: 18 pt is level 0 and 11 pt level 1, beside the numbered 1.1.
    const auto& children = oneEarly.outline[1].children;
    EXPECT_EQ(titlesOf(children), (std::vector<std::string>{"1.1 Scope", "Notes"}));
    EXPECT_EQ(children[1].level, 1);
    const auto& destination = oneEarly.outline[0].destination;
    ASSERT_TRUE(destination);
    EXPECT_EQ(destination->page, 1);
    EXPECT_EQ(destination->point, (Point{72, 760}));
    EXPECT_EQ(oneEarly.outline[0].blockIds, std::vector<std::string>{"block-1"});

    auto twoEarly = assemble({{at("A Title", 760, 18), Role::heading},
                              {at("Some Author", 700, 12), Role::heading},
                              {at(longText, 650), Role::paragraph},
                              {at("1 Introduction", 600, 14), Role::heading},
                              {at("2 Methods", 500, 14), Role::heading}});
    EXPECT_EQ(titlesOf(twoEarly.outline), (std::vector<std::string>{"1 Introduction", "2 Methods"}));
    EXPECT_EQ(twoEarly.blocks.size(), 5u);

    auto single = assemble({{at("1 Only heading", 760, 14), Role::heading}, {at(longText, 700), Role::paragraph}});
    EXPECT_TRUE(single.outline.empty());
}

TEST(LegacyBlockAssembly, HeadingSizeRanksAndNesting) {
    auto ranks = headingSizeRanks({18, 14, 12, 11, 10});
    EXPECT_EQ(ranks, (std::map<double, std::int64_t>{{18, 0}, {14, 1}, {12, 2}, {11, 3}, {10, 3}}));

    auto node = [](std::string id) {
        DocumentOutlineNode n;
        n.id = std::move(id);
        return n;
    };
    auto roots = nestOutline({{0, node("a")}, {1, node("b")}, {1, node("c")}, {0, node("d")}});
    ASSERT_EQ(roots.size(), 2u);
    ASSERT_EQ(roots[0].children.size(), 2u);
    EXPECT_EQ(roots[0].children[1].id, "c");
    auto skipped = nestOutline({{0, node("a")}, {2, node("b")}});
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].children.size(), 1u);
}

TEST(LegacyBlockAssembly, ReferencesModeAndRunningHeads) {
    auto assembled = assemble({{at("7 REFERENCES", 760, 12), Role::heading},
                               {at("[1] A. Author. A first title.", 700), Role::paragraph},
                               {at("Journal of Things, 2020.", 688), Role::paragraph},
                               {at("Running footer", 40), Role::headerFooter},
                               {at("Still the first entry.", 676), Role::paragraph},
                               {at("Appendix", 600, 12), Role::heading},
                               {at("x = y", 580), Role::equation}});
    EXPECT_EQ(kindsOf(assembled),
              (std::vector<DocumentBlockKind>{DocumentBlockKind::heading, DocumentBlockKind::reference,
                                              DocumentBlockKind::headerFooter, DocumentBlockKind::reference,
                                              DocumentBlockKind::reference, DocumentBlockKind::reference}));
    EXPECT_EQ(assembled.blocks[1].text, "[1] A. Author. A first title. Journal of Things, 2020.");
    EXPECT_EQ(assembled.blocks[1].sectionId, "heuristic-block-1");

    // Only the first line of a heading opens the reference list.
    auto secondLine = assemble({{at("Notes and", 760, 12), Role::heading},
                                {at("References", 748, 12), Role::heading},
                                {at("text", 700), Role::paragraph}});
    EXPECT_EQ(kindsOf(secondLine), (std::vector<DocumentBlockKind>{DocumentBlockKind::heading,
                                                                   DocumentBlockKind::paragraph}));
}

TEST(LegacyBlockAssembly, CaptionsAndEquations) {
    auto algorithm = assemble({{at("Algorithm 1: Sorting", 700), Role::caption},
                               {at("Require: a list", 688), Role::paragraph}});
    EXPECT_EQ(kindsOf(algorithm),
              (std::vector<DocumentBlockKind>{DocumentBlockKind::caption, DocumentBlockKind::paragraph}));
    auto figure = assemble({{at("Figure 1: A plot", 700), Role::caption}, {at("of the data", 688), Role::paragraph}});
    ASSERT_EQ(figure.blocks.size(), 1u);
    EXPECT_EQ(figure.blocks[0].text, "Figure 1: A plot of the data");

    auto clustered = [](Line line, std::optional<std::int64_t> cluster) {
        line.equationCluster = cluster;
        return line;
    };
    auto equations = assemble({{clustered(at("(4)", 700), 2), Role::equation},
                               {clustered(at("x = y", 600), 2), Role::equation},  // far, but the same cluster
                               {clustered(at("z = w", 590), std::nullopt), Role::equation},
                               {clustered(at("a = b", 580), 3), Role::equation}});
    ASSERT_EQ(equations.blocks.size(), 3u);
    EXPECT_EQ(equations.blocks[0].text, "x = y (4)");
    EXPECT_EQ(equations.blocks[0].lineMap.size(), 2u);
    EXPECT_EQ(equations.blocks[2].text, "a = b");

    Line tall = makeLine("∑", 100, 760, 120, 700, 10);
    auto capped = assemble({{tall, Role::equation}});
    EXPECT_EQ(capped.blocks[0].quads[0].topLeft.y, 745);
    EXPECT_EQ(capped.blocks[0].quads[0].bottomRight.y, 715);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
