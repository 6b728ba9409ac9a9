#include <gtest/gtest.h>

#include "Quillar/structure/legacy/ShippedStructure11/text/OverlaidText.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {
namespace {

Line line(std::string text, double top, double left = 72, double right = 540) {
    Line l;
    l.text = std::move(text);
    l.pageHeight = 800;
    l.fontSize = 10;
    l.quad = AnnotationPosition{{left, top}, {right, top - 10}, 1};
    return l;
}

std::vector<std::string> texts(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

const std::string sentenceA = "the quick brown fox jumps over the lazy dog again";
const std::string sentenceB = "measurements of polymer chains in a dilute solution";
const std::string sentenceC = "results were consistent across every single sample";

TEST(LegacyOverlaidText, SignaturesAndSimilarity) {
    auto scalarsOf = [](std::u16string_view text) { return overlaidScalars(text); };
    EXPECT_EQ(scalarsOf(u"a-b 1,é"), (std::vector<std::uint32_t>{'a', 'b', '1', 0xE9}));
    EXPECT_TRUE(overlaidSignature(scalarsOf(u"abcdefg")).grams.empty());
    EXPECT_EQ(overlaidSignature(scalarsOf(u"abcdefghi")).grams.size(), 2u);
    EXPECT_EQ(longestCommonRunLength(scalarsOf(u"abcxyz"), scalarsOf(u"xyzabq")), 3);
    EXPECT_EQ(longestCommonRunLength({}, scalarsOf(u"a")), 0);

    auto signature = [&](std::u16string_view text) { return overlaidSignature(scalarsOf(text)); };
    EXPECT_EQ(overlaidSimilarity(signature(u"abcdefghijklmnopqrs"), signature(u"abcdefghijklmnopqrs")), 0);  // 19
    EXPECT_EQ(overlaidSimilarity(signature(u"abcdefghijklmnopqrst"), signature(u"abcdefghijklmnopqrst")), 1);
    EXPECT_EQ(overlaidSimilarity(signature(u"abcdefghijklmnopqrstuvwxyz"), signature(u"zyxwvutsrqponmlkjihgfedcba")),
              0);
}

TEST(LegacyOverlaidText, PagesOfOneLineComeBackUnchanged) {
    std::vector<std::vector<Line>> pages{{line(sentenceA, 700)}, {line(sentenceA, 700)}, {}};
    EXPECT_EQ(texts(dropOverlaidText(pages)[1]), std::vector<std::string>{sentenceA});
}

TEST(LegacyOverlaidText, ExactTwinAtTheSamePlaceGoes) {
    auto pages = dropOverlaidText({{line("Title", 700), line("other words", 600), line("title", 701, 73, 541),
                                    line("— — —", 500), line("— — —", 500), line("Title", 400)}});
    // The second "Title" lies elsewhere; a line without letters or digits is never a twin.
    EXPECT_EQ(texts(pages[0]), (std::vector<std::string>{"Title", "other words", "— — —", "— — —", "Title"}));
}

TEST(LegacyOverlaidText, NearRepeatsGoOnlyWhereFrequent) {
    auto page = [](bool third, double shift) {
        std::vector<Line> lines{line(sentenceA, 700 - shift), line(sentenceA + " x", 650 - shift),
                                line(sentenceB, 600 - shift), line(sentenceB + " y", 550 - shift)};
        if (third) {
            lines.push_back(line(sentenceC, 500 - shift));
            lines.push_back(line(sentenceC + " z", 450 - shift));
        }
        return lines;
    };
    EXPECT_EQ(dropOverlaidText({page(false, 0)})[0].size(), 4u);  // two near repeats never remove anything
    EXPECT_EQ(texts(dropOverlaidText({page(true, 0)})[0]), (std::vector<std::string>{sentenceA, sentenceB, sentenceC}));
    // The same lines inside the bottom margin band are never near repeats.
    std::vector<Line> margin;
    for (int i = 0; i < 6; ++i) margin.push_back(line(page(true, 0)[std::size_t(i)].text, 46 - 1.5 * i));
    EXPECT_EQ(dropOverlaidText({margin})[0].size(), 6u);
}

TEST(LegacyOverlaidText, LinesCarriedOverFromThePreviousPageGo) {
    std::vector<Line> first{line(sentenceA, 700), line(sentenceB, 600), line(sentenceC, 500)};
    std::vector<Line> second{line(sentenceA, 400), line(sentenceB, 300), line(sentenceC + " more", 200),
                             line("a fresh line of text that nobody repeats", 100)};
    auto pages = dropOverlaidText({first, second});
    EXPECT_EQ(pages[0].size(), 3u);
    EXPECT_EQ(texts(pages[1]), std::vector<std::string>{"a fresh line of text that nobody repeats"});
    second[0].quad.topLeft.x = 560;  // beside the first page's line: only two carried over, too few
    second[0].quad.bottomRight.x = 700;
    EXPECT_EQ(dropOverlaidText({first, second})[1].size(), 4u);
}

}  // namespace
}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
