// Text recognition of rendered pages.
#include "Platform/pdf/PDFDocument.h"
#include "Platform/vision/TextRecognizer.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;
using platform::Bitmap;
using platform::TextRecognizer;

TEST(TextRecognizer, ReadsTheLinesOfARenderedPage) {
    TestPDFWriter writer;
    int font = writer.simpleFont("Helvetica");
    writer.addPage({.content = "BT /F1 24 Tf 20 90 Td (Hello world) Tj 0 -40 Td (Second line) Tj ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>",
                    .mediaBox = "0 0 300 140"});
    auto page = platform::PDFDocument::fromBytes(writer.bytes()).page(0);
    auto image = page.renderRGB(3, 900, 420);
    ASSERT_TRUE(image.has_value());
    auto lines = TextRecognizer().recognizeLines(*image, 3);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, (std::vector<std::string>{"Hello world", "Second line"}));

    // Grey images are read as well; a blank one has no lines.
    auto grey = page.renderGrey(3, 900, 420, {page.mediaBox()});
    ASSERT_TRUE(grey.has_value());
    EXPECT_EQ(TextRecognizer().recognizeLines(*grey, 3), lines);
    Bitmap blank{Bitmap::Format::grey8, 200, 100, std::vector<std::uint8_t>(200 * 100, 255)};
    EXPECT_EQ(TextRecognizer().recognizeLines(blank, 1), std::vector<std::string>{});
}

TEST(TextRecognizer, NoAnswerWhenTheEngineCannotStartOrTheImageIsEmpty) {
    TemporaryFolder folder;  // holds no model
    Bitmap blank{Bitmap::Format::grey8, 20, 10, std::vector<std::uint8_t>(200, 255)};
    EXPECT_FALSE(TextRecognizer(folder.path()).recognizeLines(blank, 1).has_value());
    EXPECT_FALSE(TextRecognizer().recognizeLines(Bitmap{}, 1).has_value());
    Bitmap shortOfPixels{Bitmap::Format::rgb8, 20, 10, std::vector<std::uint8_t>(200, 255)};
    EXPECT_FALSE(TextRecognizer().recognizeLines(shortOfPixels, 1).has_value());
}
