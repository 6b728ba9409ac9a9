#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/AccentRepairs.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::MergedRange;
using estimator::UnitGeometry;

// Units of size 10 on baseline 700 from (x0, x1) pairs; an empty pair gives the empty unit.
std::vector<UnitGeometry> units(std::initializer_list<std::pair<double, double>> spans, double y = 700) {
    std::vector<UnitGeometry> result;
    for (auto [x0, x1] : spans) {
        if (x0 == 0 && x1 == 0) {
            result.emplace_back();
        } else {
            result.push_back({x0, x1, y, 10, estimator::FaceClass::text});
        }
    }
    return result;
}

TEST(AccentRepairs, AccentsComposeWithinALine) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<UnitGeometry> units;
        std::u16string expected;
        std::vector<MergedRange> ranges;
    };
    const Case cases[] = {
        {"accent after its letter", u"e\u00B4", units({{0, 4.4}, {0.5, 4}}), u"e\u0301", {{0, 2}}},
        {"accent before its letter", u"\u00B4e", units({{0.5, 4}, {0, 4.4}}), u"e\u0301", {{0, 2}}},
        {"accent, space, letter", u"\u00B4 e", units({{0.5, 4}, {}, {0, 4.4}}), u"e\u0301\u034F", {{0, 3}}},
        {"the f abuts the e", u"caf \u00B4e", units({{0, 4.4}, {4.4, 9.4}, {9.4, 12.5}, {}, {12.7, 16.2}, {12.5, 16.9}}),
         u"cafe\u0301\u034F", {{3, 6}}},
        {"a word break before the accent stays", u"a\u00B4 e", units({{0, 5}, {20.5, 24}, {}, {20, 24.4}}),
         u"a e\u0301", {{1, 4}}},
        {"dotless i forward", u"\u00B4\u0131", units({{0, 3}, {0, 2.8}}), u"i\u0301", {{0, 2}}},
        {"dotless i backward", u"\u0131\u00B4", units({{0, 2.8}, {0, 3}}), u"\u0131\u0301", {{0, 2}}},
        {"dotless i under a cedilla", u"\u00B8\u0131", units({{0, 3}, {0, 2.8}}), u"\u0131\u0327", {{0, 2}}},
        {"an accent over no letter", u"\u00B4 1", units({{0.5, 4}, {}, {0, 5}}), u"\u00B4 1", {}},
        {"an ohm sign", u"\u2126", units({{0, 7}}), u"\u03A9", {}},
    };
    for (const auto& c : cases) {
        auto result = estimator::composeLineAccents(c.text, c.units);
        EXPECT_EQ(result.text, c.expected) << c.name;
        EXPECT_EQ(result.ranges, c.ranges) << c.name;
        EXPECT_EQ(result.units.size(), c.text.size()) << c.name;
    }
}

TEST(AccentRepairs, GeometryMovesWithTheLetter) {
    auto given = units({{0.5, 4}, {}, {0, 4.4}});
    auto result = estimator::composeLineAccents(u"\u00B4 e", given);
    EXPECT_EQ(result.units[0], given[2]);  // the letter's geometry in the letter's new slot
    EXPECT_EQ(result.units[1], given[0]);  // the accent's with the mark
    EXPECT_EQ(result.units[2], UnitGeometry{});
    // Units that do not line up: only ohm signs change.
    auto misaligned = estimator::composeLineAccents(u"e\u00B4\u2126", units({{0, 4.4}, {0.5, 4}}));
    EXPECT_EQ(misaligned.text, u"e\u00B4\u03A9");
    EXPECT_TRUE(misaligned.ranges.empty());
}

TEST(AccentRepairs, AccentsOnALineOfTheirOwn) {
    // The accent sits half a line above its letter, so the page text gave it a line of its own.
    estimator::Line accent = test::LineFixture(u"\u00B4", {20.5, 705, 3.5, 5}, 10).baseline(705).withUnits();
    accent.units[0] = {20.5, 24, 705, 10, estimator::FaceClass::text};
    estimator::Line text = test::LineFixture(u"caf\u00E9 re", {0, 700, 40, 10}, 10).baseline(700).withUnits();
    text.text = u"cafe re";
    text.units[3] = {20, 24.4, 700, 10, estimator::FaceClass::text};
    std::vector<estimator::Line> lines{accent, text};
    estimator::composeAccentsAcrossLines(lines);
    EXPECT_EQ(lines[1].text, u"caf\u00E9 re");
    EXPECT_EQ(lines[1].legacyText, u"cafe re");
    EXPECT_EQ(lines[0].text, u"\u034F");
    EXPECT_EQ(lines[0].legacyText, u"\u00B4");
    EXPECT_EQ(lines[0].units[0], UnitGeometry{});

    // A ring over a consonant has no precomposed form: the letter stays and carries a set accent.
    std::vector<estimator::Line> ring{accent, text};
    ring[0].text = u"\u02DA";
    ring[1].text = u"cafk re";
    estimator::composeAccentsAcrossLines(ring);
    EXPECT_EQ(ring[1].text, u"cafk re");
    ASSERT_EQ(ring[1].droppedGlyphs.size(), 1u);
    EXPECT_TRUE(ring[1].droppedGlyphs[0].isSetAccent);
    EXPECT_EQ(ring[1].droppedGlyphs[0].mark, 0x030A);
    EXPECT_EQ(ring[1].droppedGlyphs[0].middle, (Point{22.25, 705}));

    // Nine lines away the letter is out of reach.
    std::vector<estimator::Line> far{accent};
    for (int i = 0; i < 8; ++i) far.push_back(test::LineFixture(u"1", {300, 600, 5, 10}, 10).withUnits());
    far.push_back(text);
    estimator::composeAccentsAcrossLines(far);
    EXPECT_EQ(far[9].text, u"cafe re");
    EXPECT_EQ(far[0].text, u"\u00B4");
}

TEST(AccentRepairs, RunsWidenOverMerges) {
    estimator::Line line = test::LineFixture(u"cafe\u0301\u034F x", {0, 700, 40, 10}, 10);
    line.mathRuns = {{2, 2, {}, false}, {5, 3, {}, false}};
    line.scriptRuns = std::vector<estimator::ScriptRun>{{4, 1, estimator::ScriptRun::Kind::superscript, true}};
    estimator::widenRunsOverMerges(line, {{3, 6}});
    EXPECT_EQ(line.mathRuns[0].textOffset, 2);
    EXPECT_EQ(line.mathRuns[0].utf16Length, 4);  // ended at 4, inside the merge: now ends at 6
    EXPECT_EQ(line.mathRuns[1].textOffset, 3);   // started inside it
    EXPECT_EQ(line.mathRuns[1].utf16Length, 5);
    EXPECT_EQ((*line.scriptRuns)[0].textOffset, 3);
    EXPECT_EQ((*line.scriptRuns)[0].utf16Length, 3);
    EXPECT_EQ(estimator::precomposedUnit(u'e', 0x0301), u'\u00E9');
    EXPECT_FALSE(estimator::precomposedUnit(u'k', 0x030A));
}

}  // namespace
}  // namespace quillar
