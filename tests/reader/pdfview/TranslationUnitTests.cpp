#include <gtest/gtest.h>

#include "Quillar/ocr/PDFOCRTextLayer.h"
#include "Quillar/translation/TranslationPageOverlayLayout.h"
#include "Quillar/translation/TranslationUserDictionary.h"

namespace quillar {
namespace {

using Region = TranslationPageOverlayLayout::UnitRegion;

TEST(TranslationUnitTests, UnitAtPrefersTheSmallestRegionAndLooksBelowOnlyFromHere) {
    const std::vector<Region> regions = {
        {"column", Rect(50, 100, 300, 600)},   // a big unit around the others
        {"para", Rect(60, 500, 280, 100)},     // inside it
        {"twin", Rect(60, 500, 280, 100)},     // same area: the first wins
        {"below", Rect(400, 100, 150, 200)},   // a second column, top edge at 300
        {"lower", Rect(400, 50, 150, 40)},     // further down in that column
    };
    struct Case {
        const char* name;
        std::vector<Region> regions;
        bool fromHere;
        Point point;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"no regions", {}, true, {100, 550}, std::nullopt},
        {"smaller unit wins", regions, false, {100, 550}, "para"},
        {"3 pt margin inside", regions, false, {397.5, 200}, "below"},
        {"past the margin", regions, false, {396.5, 200}, std::nullopt},
        {"gap without fromHere", regions, false, {450, 340}, std::nullopt},
        {"gap finds the paragraph below fromHere", regions, true, {450, 340}, "below"},
        {"nothing below", regions, true, {450, 20}, std::nullopt},
        {"beside every region", regions, true, {600, 340}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TranslationPageOverlayLayout::unitAt(c.regions, c.fromHere, c.point), c.expected) << c.name;
}

TEST(TranslationUnitTests, DictionaryTermsAreCleaned) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"  “transfor-\nmation,”  ", "transformation"},
        {"word", "word"},
        {"two\n\t words.", "two words"},
        {"trans-\n  lation", "translation"},
        {"well-known", "well-known"},
        {"— ; —", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(TranslationUserDictionary::normalizedTerm(in), out) << in;
    }
}

TEST(TranslationUnitTests, OCRCaptureTakesTheWordsUnderTheRects) {
    PDFOCRTextLayer layer;
    layer.pageCount = 2;
    layer.pages = {{1,
                    {{Rect(50, 700, 300, 12),
                      {{"Scanned", Rect(50, 700, 60, 12)}, {"words", Rect(115, 700, 50, 12)},
                       {"here", Rect(170, 700, 40, 12)}}},
                     {Rect(50, 686, 300, 12), {{"Next", Rect(50, 686, 40, 12)}, {"line", Rect(95, 686, 40, 12)}}}}}};
    // A stroke over the first two words of the first line, grazing the line below by less than half.
    const auto capture = PDFOCRTextLayer::capture({Rect(55, 695, 80, 10)}, 1, layer);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->text, "Scanned words");
    ASSERT_EQ(capture->positions.size(), 1u);
    EXPECT_EQ(capture->positions[0], (AnnotationPosition{{50, 712}, {165, 700}, 2}));

    EXPECT_FALSE(PDFOCRTextLayer::capture({Rect(400, 695, 50, 10)}, 1, layer));  // margin
    EXPECT_FALSE(PDFOCRTextLayer::capture({Rect(55, 695, 80, 10)}, 0, layer));   // page without a layer
}

}  // namespace
}  // namespace quillar
