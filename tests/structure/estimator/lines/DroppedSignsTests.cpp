#include <gtest/gtest.h>

#include "Quillar/structure/estimator/lines/DroppedSigns.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;

// Units of 10 points from x = 0, one per UTF-16 unit.
LineFixture row(std::u16string text) {
    double width = 10.0 * double(text.size());
    return std::move(LineFixture(std::move(text), {0, 0, width, 10}, 10).baseline(2).withUnits());
}

DroppedGlyph sign(double middleX, std::u16string symbol, double advance = 4) {
    DroppedGlyph glyph;
    glyph.middle = {middleX, 2};
    glyph.advance = advance;
    glyph.size = 10;
    glyph.symbol = std::move(symbol);
    return glyph;
}

DroppedGlyph mark(double middleX, TexMathCodes::Mark composes, double advance = 2) {
    DroppedGlyph glyph = sign(middleX, u"", advance);
    glyph.symbol.reset();
    glyph.composes = composes;
    return glyph;
}

TEST(DroppedSigns, InsertedSignTakesEmptyGeometryAndMovesLaterRuns) {
    Line line = row(u"ab").droppedGlyph(sign(10, u"=")).scriptRun({1, 1, ScriptRun::Kind::superscript, true});
    line.mathRuns.push_back({0, 2, {}, false});
    Line rebuilt = insertDroppedSigns(line);
    EXPECT_EQ(rebuilt.text, u"a=b");
    ASSERT_EQ(rebuilt.units.size(), 3u);
    EXPECT_EQ(rebuilt.units[1], UnitGeometry{});
    EXPECT_EQ(rebuilt.units[2], line.units[1]);
    EXPECT_EQ(rebuilt.insertedSpaces, std::vector<std::int64_t>{1});
    EXPECT_EQ((*rebuilt.scriptRuns)[0].textOffset, 2) << "a run after the sign starts one later";
    EXPECT_EQ(rebuilt.mathRuns[0].utf16Length, 3) << "a run around the sign grows";

    Line twoAtOnce = insertDroppedSigns(row(u"ab").droppedGlyph(sign(11, u"<")).droppedGlyph(sign(9, u"-")));
    EXPECT_EQ(twoAtOnce.text, u"a-<b") << "signs at one position keep the order of their x";

    Line ragged = row(u"ab").droppedGlyph(sign(10, u"="));
    ragged.units.pop_back();
    EXPECT_EQ(insertDroppedSigns(ragged), ragged);
}

TEST(DroppedSigns, MarksComposeOntoTheSignTheyOverlay) {
    Line notEqual = insertDroppedSigns(row(u"a=b").droppedGlyph(mark(15, TexMathCodes::Mark::negationSlash)));
    EXPECT_EQ(notEqual.text, u"a\u2260b");
    EXPECT_TRUE(notEqual.insertedSpaces.empty()) << "the length is kept";

    Line slashedLetter = insertDroppedSigns(row(u"axb").droppedGlyph(mark(15, TexMathCodes::Mark::negationSlash)));
    EXPECT_EQ(slashedLetter.text, u"ax\u0338b");
    EXPECT_EQ(slashedLetter.insertedSpaces, std::vector<std::int64_t>{2});

    // The bar's right edge (9) is 1 point short of the arrow's left edge (10), within 0.3 of its size.
    EXPECT_EQ(insertDroppedSigns(row(u"a\u2192b").droppedGlyph(mark(8, TexMathCodes::Mark::mapstoBar))).text,
              u"a\u21A6b");
    EXPECT_EQ(insertDroppedSigns(row(u"a\u2192b").droppedGlyph(mark(16, TexMathCodes::Mark::mapstoBar))).text,
              u"a\u2192b")
        << "a bar right of the arrow's centre does nothing";

    Line onInsertedSign =
        insertDroppedSigns(row(u"ab").droppedGlyph(sign(10, u"=")).droppedGlyph(mark(10, TexMathCodes::Mark::negationSlash)));
    EXPECT_EQ(onInsertedSign.text, u"a\u2260b") << "a slash over a sign being inserted composes onto it";
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
