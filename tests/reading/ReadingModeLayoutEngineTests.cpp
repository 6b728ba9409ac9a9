#include <gtest/gtest.h>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/reading/layout/ReadingModeLayoutEngine.h"
#include "tests/structure/DocumentASTSamples.h"

namespace quillar {
namespace {

AnnotationPosition quad(double minY, std::int64_t page = 1) {
    return AnnotationPosition::fromRect(Rect(100, minY, 300, 10), page);
}

DocumentBlock caption(const std::vector<std::string>& lines, const std::vector<AnnotationPosition>& quads) {
    return test::captionBlock("cap", lines, quads);
}

TEST(ReadingModeLayoutEngine, CaptionTextOutsideRegionCutsTrailingLinesInsideIt) {
    const Rect region(90, 400, 320, 200);  // y 400…600
    const auto block = caption({"Figure 1: Caf\u00E9 \u00D7 tea ", "axis", "legend"}, {quad(380), quad(450), quad(500)});
    EXPECT_EQ(ReadingModeLayoutEngine::captionTextOutsideRegion(block, region), "Figure 1: Caf\u00E9 \u00D7 tea");
}

TEST(ReadingModeLayoutEngine, CaptionTextOutsideRegionKeepsTheWholeTextOtherwise) {
    const Rect region(90, 400, 320, 200);
    const std::string whole = "Figure 1: Text\nsecond\nthird";
    struct Case {
        const char* what;
        DocumentBlock block;
        std::optional<Rect> region;
    };
    auto mismatched = caption({"Figure 1: Text", "second", "third"}, {quad(380), quad(450), quad(500)});
    mismatched.lineMap.pop_back();
    auto pastEnd = caption({"Figure 1: Text", "second", "third"}, {quad(380), quad(450), quad(500)});
    pastEnd.lineMap[1].blockTextOffset = 1000;
    const std::vector<Case> cases = {
        {"no region", caption({"Figure 1: Text", "second", "third"}, {quad(380), quad(450), quad(500)}), std::nullopt},
        {"one quad", caption({whole}, {quad(380)}), region},
        {"a line map entry short", mismatched, region},
        {"first line inside", caption({"Figure 1: Text", "second", "third"}, {quad(450), quad(460), quad(500)}), region},
        {"a later line outside again", caption({"Figure 1: Text", "second", "third"}, {quad(380), quad(450), quad(300)}),
         region},
        {"a later line on another page", caption({"Figure 1: Text", "second", "third"}, {quad(380), quad(450), quad(500, 2)}),
         region},
        {"nothing left before the cut", caption({" ", "second", "third"}, {quad(380), quad(450), quad(500)}),
         region},
        {"offset past the end", pastEnd, region},
    };
    for (const auto& c : cases) {
        const auto text = ReadingModeLayoutEngine::captionTextOutsideRegion(c.block, c.region);
        EXPECT_EQ(text, c.block.text) << c.what;
    }
    // Lines on other pages before the ones inside are skipped.
    EXPECT_EQ(ReadingModeLayoutEngine::captionTextOutsideRegion(
                  caption({"Figure 1: Text", "over", "inside"}, {quad(380), quad(450, 2), quad(500)}), region),
              "Figure 1: Text\nover");
    DocumentBlock withoutText = caption({"x", "y"}, {quad(380), quad(450)});
    withoutText.text.reset();
    EXPECT_EQ(ReadingModeLayoutEngine::captionTextOutsideRegion(withoutText, region), std::nullopt);
}

}  // namespace
}  // namespace quillar
