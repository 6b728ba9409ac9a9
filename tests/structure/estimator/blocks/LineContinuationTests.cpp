#include <gtest/gtest.h>

#include "Quillar/structure/estimator/blocks/LineContinuation.h"
#include "tests/support/EstimatorLineFixture.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::LineFixture;

// A line of a 468-point column at x = 72 whose box runs from `top` down by its font size.
LineFixture columnLine(std::u16string text, double top, double width = 468, double size = 10) {
    LineFixture line(std::move(text), {72, top - size, width, size}, size);
    line.baseline(top - size + 2).with([](Line& l) { l.columnWidth = 468; });
    return line;
}

TEST(LineContinuation, GapBoundsBetweenTwoLines) {
    const Line upper = columnLine(u"upper", 700);
    struct Case {
        double gap;
        double size;
        bool continues;
        const char* why;
    } cases[] = {
        {1.9 * 9, 10, true, "1.9 x 0.9 of the size"},
        {2.1 * 9, 10, false, "2.1 x 0.9 of the size"},
        {1.1 * 10.8, 12, true, "sizes differ: 1.2 x 0.9 of the larger"},
        {1.3 * 10.8, 12, false, "sizes differ: beyond 1.2 x"},
        {-2.6 * 9, 10, false, "overlapping beyond 2.5 x"},
    };
    for (const auto& c : cases) {
        Line lower = columnLine(u"lower", 690 - c.gap, 468, c.size).with([](Line& l) { l.significantSizes = {10}; });
        EXPECT_EQ(continuesLine(lower, &upper), c.continues) << c.why;
    }
    Line overlappingTail = columnLine(u"tail", 690 + 2.6 * 9).inlineTail();
    EXPECT_TRUE(continuesLine(overlappingTail, &upper)) << "an inline tail may overlap";
    Line leaders = columnLine(u"2 Methods ........ 4", 688);
    EXPECT_FALSE(continuesLine(leaders, &upper));
    EXPECT_FALSE(continuesLine(upper, nullptr));
}

TEST(LineContinuation, SentenceEnds) {
    EXPECT_TRUE(endsSentence(u""));
    EXPECT_TRUE(endsSentence(u"as shown (see above.)  "));
    EXPECT_TRUE(endsSentence(u"\u7D50\u679C\u3002\u300D"));
    EXPECT_FALSE(endsSentence(u"and so,"));
}

TEST(LineContinuation, CaptionLineAfterAMentionIsRunningText) {
    auto paragraph = [](std::u16string lastText) {
        return std::vector<Line>{columnLine(u"We train the network on the data set and report the error.", 700).withUnits(),
                                 columnLine(std::move(lastText), 688).withUnits()};
    };
    Line figureThree = columnLine(u"Figure 3 Error for every size of the data set that we tried here.", 676).withUnits();
    EXPECT_TRUE(captionLineContinuesParagraph(figureThree, paragraph(u"The errors are listed; Figure 2.")));
    EXPECT_FALSE(captionLineContinuesParagraph(figureThree, paragraph(u"The errors are listed; Figure 5.")));
    Line italicStart = columnLine(figureThree.text, 676).withUnits(FaceClass::italic);
    EXPECT_FALSE(captionLineContinuesParagraph(italicStart, paragraph(u"The errors are listed; Figure 2.")))
        << "the last mention is set in another face";
    EXPECT_TRUE(captionLineContinuesParagraph(figureThree, paragraph(u"The errors are listed below for all")))
        << "no caption signal: running text";
}

TEST(LineContinuation, NewCaptions) {
    Line first = columnLine(u"Figure 1: The first panel.", 700, 200).withUnits();
    Line beside = LineFixture(u"Figure 2: The second panel.", {340, 690, 200, 10}, 10).withUnits();
    EXPECT_TRUE(startsNewCaption(beside, first, first)) << "side by side on one row";
    Line below = columnLine(u"Figure 2: Another figure.", 688, 200).withUnits();
    EXPECT_TRUE(startsNewCaption(below, first, first)) << "a colon after the label";
    Line repeated = columnLine(u"Figure 1 (continued) more text", 688, 200).withUnits();
    EXPECT_FALSE(startsNewCaption(repeated, first, first)) << "the first line's label again";
    Line plain = columnLine(u"Figure 2 also shows it", 688, 200).withUnits();
    EXPECT_FALSE(startsNewCaption(plain, first, first));
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
