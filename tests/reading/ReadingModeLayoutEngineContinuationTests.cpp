#include <gtest/gtest.h>

#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/reading/ReadingLayoutTestBlocks.h"

namespace quillar {
namespace {

using namespace ReadingModeLayoutEngine;
using test::layoutBlock;
using test::region;
using Kind = DocumentBlockKind;

ReadingBlock readingParagraph(const DocumentBlock& source) {
    ReadingBlock block;
    block.id = "rb-" + source.id;
    block.kind = ReadingBlockKind::paragraph;
    block.text = source.text;
    block.sourceBlockID = source.id;
    block.sourcePage = source.quads.empty() ? 1 : source.quads.front().page;
    return block;
}

std::vector<bool> marks(const std::vector<DocumentBlock>& sources, const std::vector<ReadingBlock>& extra = {}) {
    DocumentAST ast;
    ast.blocks = sources;
    std::vector<ReadingBlock> blocks;
    for (const auto& source : sources) blocks.push_back(readingParagraph(source));
    blocks.insert(blocks.end(), extra.begin(), extra.end());
    markContinuations(blocks, ast);
    std::vector<bool> result;
    for (const auto& block : blocks) result.push_back(block.continuesIntoNext);
    return result;
}

// The foot of a column on page 1 and the head of the next one on page 2.
struct Pair {
    std::string firstText = "The results show that the model,";
    std::string secondText = "which we then tested.";
    double firstLastRight = 540;
    double secondFirstLeft = 72;
};

std::vector<DocumentBlock> pair(const Pair& p) {
    return {layoutBlock("a", Kind::paragraph, p.firstText,
                        {region(72, 120, 540, 132, 1), region(72, 100, p.firstLastRight, 112, 1)}),
            layoutBlock("b", Kind::paragraph, p.secondText,
                        {region(p.secondFirstLeft, 700, 540, 712, 2), region(72, 680, 300, 692, 2)})};
}

TEST(ReadingModeLayoutEngine, ContinuationOfAParagraphCutMidFlow) {
    struct Case {
        std::string name;
        Pair pair;
        bool marked;
    };
    const auto with = [](auto change) {
        Pair p;
        change(p);
        return p;
    };
    const std::vector<Case> cases{
        {"comma, flush left", Pair{}, true},
        {"trailing white space after the comma", with([](Pair& p) { p.firstText += " \n"; }), true},
        {"full stop", with([](Pair& p) { p.firstText = "The model works."; }), false},
        {"ideographic full stop", with([](Pair& p) { p.firstText = "\u6A21\u578B\u3002"; }), false},
        {"closing corner bracket", with([](Pair& p) { p.firstText = "\u300C\u6A21\u578B\u300D"; }), false},
        {"colon", with([](Pair& p) { p.firstText = "as follows:"; }), false},
        {"indent of 2 points", with([](Pair& p) { p.secondFirstLeft = 74; }), true},
        {"indent of more than 2 points", with([](Pair& p) { p.secondFirstLeft = 74.5; }), false},
        {"last line 12 points short", with([](Pair& p) { p.firstLastRight = 528; }), true},
        {"last line more than 12 points short", with([](Pair& p) { p.firstLastRight = 527.5; }), false},
        {"a lemma next", with([](Pair& p) { p.secondText = "Lemma 2. Let x be positive."; }), false},
        {"a proof next", with([](Pair& p) { p.secondText = "Proof: by induction."; }), false},
        {"second text empty", with([](Pair& p) { p.secondText = " "; }), false},
    };
    for (const auto& c : cases) EXPECT_EQ(marks(pair(c.pair)), (std::vector<bool>{c.marked, false})) << c.name;
}

TEST(ReadingModeLayoutEngine, ContinuationOnlyBetweenAdjacentPlainParagraphs) {
    auto sources = pair(Pair{});
    ReadingBlock figure;
    figure.id = "rb-fig";
    figure.kind = ReadingBlockKind::figure;
    DocumentAST ast;
    ast.blocks = sources;
    std::vector<ReadingBlock> blocks{readingParagraph(sources[0]), figure, readingParagraph(sources[1])};
    markContinuations(blocks, ast);
    EXPECT_FALSE(blocks[0].continuesIntoNext);

    blocks = {readingParagraph(sources[0]), readingParagraph(sources[1])};
    blocks[1].isVerbatim = true;
    markContinuations(blocks, ast);
    EXPECT_FALSE(blocks[0].continuesIntoNext);

    blocks = {readingParagraph(sources[0]), readingParagraph(sources[1])};
    blocks[1].sourceBlockID = "missing";
    blocks[0].continuesIntoNext = true;  // left as it was when a source is missing
    markContinuations(blocks, ast);
    EXPECT_TRUE(blocks[0].continuesIntoNext);
}

TEST(ReadingModeLayoutEngine, RunningHeadsNeverTakePartInContinuation) {
    // A journal line at the same height above body text that runs on from page to page.
    const auto head = [](std::int64_t page, const std::string& text, double top = 760) {
        return layoutBlock("head" + std::to_string(page), Kind::paragraph, text, {region(72, top - 10, 540, top, page)});
    };
    const std::vector<std::string> words{"", "", "alpha", "beta", "gamma"};
    const auto body = [&](std::int64_t page) {
        return layoutBlock("body" + std::to_string(page), Kind::paragraph, "the " + words[page] + " text runs on,",
                           {region(72, 700, 540, 712, page), region(72, 680, 540, 692, page)});
    };
    const std::vector<DocumentBlock> threePages{head(2, "JOURNAL OF THINGS 12"), body(2),
                                                head(3, "Journal of  things 13"), body(3),
                                                head(4, "JOURNAL OF THINGS 14"), body(4)};
    EXPECT_EQ(marks(threePages), (std::vector<bool>{false, false, false, false, false, false}));

    const std::vector<DocumentBlock> twoPages{head(2, "JOURNAL OF THINGS 12"), body(2),
                                              head(3, "JOURNAL OF THINGS 13"), body(3)};
    EXPECT_EQ(marks(twoPages), (std::vector<bool>{true, true, true, false}));

    const std::vector<DocumentBlock> differentHeights{head(2, "JOURNAL OF THINGS 12", 760), body(2),
                                                      head(3, "JOURNAL OF THINGS 13", 750), body(3),
                                                      head(4, "JOURNAL OF THINGS 14", 763.5), body(4)};
    EXPECT_EQ(marks(differentHeights), (std::vector<bool>{true, true, true, true, true, false}));
}

TEST(ReadingModeLayoutEngine, RunningHeadKeys) {
    const auto source = layoutBlock("s", Kind::paragraph, "", {region(72, 750, 540, 760, 2)});
    const std::unordered_map<std::string, const DocumentBlock*> ast{{"s", &source}};
    const auto key = [&](std::string text, ReadingBlockKind kind = ReadingBlockKind::paragraph) {
        ReadingBlock block;
        block.kind = kind;
        block.text = std::move(text);
        block.sourceBlockID = "s";
        return runningHeadKey(block, ast);
    };
    EXPECT_EQ(key(" Proc.\u00A0of  the 12th\nWorkshop \u0663 "), (RunningHeadKey{"PROC. OF THE TH WORKSHOP", 760}));
    EXPECT_EQ(key("12 \u2013 13"), std::nullopt);
    EXPECT_EQ(key("Journal", ReadingBlockKind::heading(0)), std::nullopt);
    // 160 characters still make a key, 161 do not, counted as characters.
    EXPECT_TRUE(key(test::repeatedText("e\u0301", 160)).has_value());
    EXPECT_EQ(key(test::repeatedText("\U0001F600", 150) + test::repeatedText("a", 11)), std::nullopt);
}

}  // namespace
}  // namespace quillar
