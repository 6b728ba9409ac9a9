#include <gtest/gtest.h>

#include <limits>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/structure/estimator/lines/PageRecognition.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::PageImageSize;

TEST(PageRecognition, ImageSizeKeepsToThePixelBudget) {
    struct Case {
        Rect crop;
        std::optional<PageImageSize> size;
    };
    const Case cases[] = {
        {{0, 0, 612, 792}, PageImageSize{1836, 2376, 3}},  // under the budget: 3 pixels a point
        {{0, 0, 2000, 2000}, PageImageSize{4000, 4000, 2}},
        {{50, 60, 300, 200}, PageImageSize{900, 600, 3}},  // the origin plays no part
        {{0, 0, 1, 792}, std::nullopt},                    // 1 point wide
        {{0, 0, 612, 0.5}, std::nullopt},
        {{0, 0, 1e30, 1.5}, std::nullopt},                 // would need ~3·10^18 pixels on a side
        {{0, 0, std::numeric_limits<double>::infinity(), 792}, std::nullopt},
        {Rect::null(), std::nullopt},
    };
    for (const auto& c : cases) {
        auto size = estimator::pageImageSize(c.crop);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.crop.width() << "x" << c.crop.height();
        if (!size) continue;
        EXPECT_EQ(size->width, c.size->width);
        EXPECT_EQ(size->height, c.size->height);
        EXPECT_DOUBLE_EQ(size->scale, c.size->scale);
    }
}

platform::PDFDocument helloPage(const std::string& cropBox = "") {
    test::TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica");
    writer.addPage({.content = "BT /F1 24 Tf 20 50 Td (Hello world) Tj ET",
                    .resources = "/Font << /F1 " + test::TestPDFWriter::ref(font) + " >>",
                    .mediaBox = "0 0 300 120",
                    .cropBox = cropBox});
    return platform::PDFDocument::fromBytes(writer.bytes());
}

TEST(PageRecognition, ReadsTheLinesOfAPage) {
    auto document = helloPage();
    auto image = estimator::renderPageImage(document.page(0));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 900);
    EXPECT_EQ(image->height, 360);
    EXPECT_EQ(estimator::recognizePageLines(document.page(0)), std::vector<std::u16string>{u"Hello world"});
}

TEST(PageRecognition, NoLinesWhenThePageOrTheRecogniserFails) {
    auto narrow = helloPage("20 0 21 120");  // a crop box 1 point wide
    EXPECT_FALSE(estimator::renderPageImage(narrow.page(0)));
    EXPECT_TRUE(estimator::recognizePageLines(narrow.page(0)).empty());

    test::TemporaryFolder folder;  // holds no model, so the recogniser cannot start
    auto document = helloPage();
    EXPECT_TRUE(estimator::recognizePageLines(document.page(0), platform::TextRecognizer(folder.path())).empty());
}

}  // namespace
}  // namespace quillar
