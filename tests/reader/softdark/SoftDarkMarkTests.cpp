#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Quillar/export/AnnotatedPDFOverlay.h"
#include "Quillar/reader/pdfpane/marks/PDFMarkLayer.h"
#include "Quillar/reader/softdark/marks/SoftDarkEmbeddedMarkup.h"
#include "Quillar/reader/softdark/marks/SoftDarkHighlightPDFAnnotation.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkFactories.h"
#include "Quillar/reader/softdark/marks/SoftDarkMarkLook.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {
namespace {

const TextAnnotationRGBColor yellow{255, 230, 0};

class LogLines {
public:
    LogLines() {
        SoftDarkPDF::setLogSinkForTesting([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { SoftDarkPDF::setLogSinkForTesting({}); }
    std::vector<std::string> lines;
};

TEST(SoftDarkMarkFactories, HighlightsTrimTextLinesUnderlinesMakeBarsAndAreasFrameTheirRectangle) {
    struct Case {
        double height;
        double inset;
    };
    for (const Case c : {Case{2, 0}, Case{10, 1.8}, Case{4, 0.72}, Case{100, 18}}) {
        const PDFMark mark = makeHighlightAnnotation(yellow, Rect(50, 100, 200, c.height));
        EXPECT_NEAR(mark.rect.minY(), 100 + c.inset, 1e-9) << c.height;
        EXPECT_NEAR(mark.rect.height(), c.height - 2 * c.inset, 1e-9) << c.height;
        EXPECT_EQ(mark.rect.width(), 200);
        EXPECT_EQ(mark.kind, PDFMarkKind::highlight);
        EXPECT_DOUBLE_EQ(mark.fill.alpha, 0.35);
        EXPECT_DOUBLE_EQ(mark.fill.green, 230.0 / 255);
    }
    const PDFMark area = makeHighlightAnnotation(yellow, Rect(50, 100, 200, 70), true);
    EXPECT_EQ(area.rect, Rect(50, 100, 200, 70));
    EXPECT_EQ(area.kind, PDFMarkKind::areaHighlight);

    for (const auto& [height, thickness] : {std::pair{12.0, 2.0}, {1.0, 0.625}, {4.0, 1.0}}) {
        const PDFMark bar = makeUnderlineAnnotation(yellow, Rect(10, 20, 0.5, height));
        EXPECT_DOUBLE_EQ(bar.rect.height(), thickness) << height;
        EXPECT_DOUBLE_EQ(bar.rect.minY(), 20 + 0.15 * height);
        EXPECT_DOUBLE_EQ(bar.rect.width(), 1);  // at least one point wide
        EXPECT_FALSE(bar.antialiased);
        EXPECT_DOUBLE_EQ(bar.fill.alpha, 1);
    }

    const PDFMark box = makeAreaAnnotation({244, 67, 54}, Rect(10, 10, 300, 200));
    EXPECT_EQ(box.kind, PDFMarkKind::area);
    EXPECT_DOUBLE_EQ(box.fill.alpha, 0.12);
    ASSERT_TRUE(box.border);
    EXPECT_DOUBLE_EQ(box.border->width, 2);
    EXPECT_DOUBLE_EQ(box.border->color.alpha, 1);
}

TEST(SoftDarkHighlightPDFAnnotation, DrawsItsFillUnlessBakingOffOrAStrayTextLine) {
    SoftDarkHighlightPDFAnnotation a;
    a.bounds = Rect(0, 0, 100, 10);
    a.inkRGB = {0, 0, 0.01};
    a.color = platform::RGBAColor{0.2, 0.4, 0.6, 0.4};
    EXPECT_EQ(a.effectiveColor(), (SoftDarkHighlightPDFAnnotation::RGB{0.2, 0.4, 0.6}));  // black falls back
    a.color = platform::RGBAColor{0, 0.01, 0, 1};
    EXPECT_EQ(a.effectiveColor(), a.inkRGB);  // both black: inkRGB

    using Action = SoftDarkHighlightPDFAnnotation::Drawing::Action;
    const Rect letter(0, 0, 612, 792);
    EXPECT_EQ(a.drawWithBox(letter, false).action, Action::base);
    EXPECT_EQ(a.drawWithBox(letter, true).action, Action::fill);
    {
        SoftDarkPDF::BakingScope baking;
        EXPECT_EQ(a.drawWithBox(letter, true).action, Action::nothing);
    }
    // An underline bar draws its own fill in light mode too, without antialiasing.
    a.alwaysCustomDraw = true;
    a.inkRect = Rect(0, 1, 100, 2);
    const auto bar = a.drawWithBox(letter, false);
    EXPECT_EQ(bar.action, Action::fill);
    EXPECT_EQ(bar.fillRect, Rect(0, 1, 100, 2));
    EXPECT_FALSE(bar.antialiased);

    // The stray limit: 5 % of the crop box (24,235.2 square points on Letter), 50,000 without a page.
    LogLines log;
    SoftDarkHighlightPDFAnnotation line;
    line.userName = "lexomir.annotationId:limit";
    line.bounds = Rect(0, 0, 612, 39.5);  // just under the limit: drawn
    EXPECT_EQ(line.drawWithBox(letter, true).action, Action::fill);
    line.bounds = Rect(0, 0, 612, 39.7);
    EXPECT_EQ(line.drawWithBox(letter, true).action, Action::nothing);
    EXPECT_EQ(line.drawWithBox(std::nullopt, true).action, Action::fill);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("SUSPICIOUSLY LARGE fill, skipped name=lexomir.annotationId:limit"), std::string::npos);
}

TEST(SoftDarkMarkLook, MarksTakeTheirLookWhenDrawnSoALightMadeHighlightTurnsDarkAndAreasAreNeverStrays) {
    LogLines log;
    PDFMarkLayer layer;
    layer.setLook(softDarkMarkLook({Rect(0, 0, 612, 792)}));

    // A two-line highlight whose second line is 70 points high (612 × 44.8 after the trim: above the limit), and
    // an area highlight without text of one line, larger still.
    PDFMark first = makeHighlightAnnotation(yellow, Rect(72, 700, 300, 12));
    PDFMark second = makeHighlightAnnotation(yellow, Rect(0, 500, 612, 70));
    PDFMark area = makeHighlightAnnotation(yellow, Rect(0, 100, 612, 300), true);
    PDFMark bar = makeUnderlineAnnotation({100, 181, 246}, Rect(72, 600, 300, 12));
    PDFMark box = makeAreaAnnotation({244, 67, 54}, Rect(100, 100, 400, 400));
    for (PDFMark* m : {&first, &second, &area, &bar, &box}) m->name = "lexomir.annotationId:two-lines";
    area.name = "lexomir.annotationId:area";
    layer.setMarks({first, second, area, bar, box});  // made while the pages were light

    const auto snapshot = layer.snapshot();
    const auto& marks = snapshot->marks();
    const auto light = [&](std::size_t i) { return snapshot->appearance(marks[i], PDFPageAppearance::light); };
    const auto dark = [&](std::size_t i) { return snapshot->appearance(marks[i], PDFPageAppearance::dark); };

    EXPECT_DOUBLE_EQ(light(0).fill.alpha, 0.35);
    EXPECT_DOUBLE_EQ(dark(0).fill.alpha, 0.4);
    EXPECT_DOUBLE_EQ(dark(0).fill.green, 230.0 / 255);
    EXPECT_DOUBLE_EQ(light(1).fill.alpha, 0.35);
    EXPECT_DOUBLE_EQ(dark(1).fill.alpha, 0);  // skipped as a stray
    EXPECT_DOUBLE_EQ(dark(2).fill.alpha, 0.4);
    EXPECT_DOUBLE_EQ(dark(3).fill.alpha, 1);
    EXPECT_DOUBLE_EQ(dark(4).fill.alpha, 0.12);
    ASSERT_TRUE(dark(4).border);
    EXPECT_DOUBLE_EQ(dark(4).border->width, 2);

    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("name=lexomir.annotationId:two-lines"), std::string::npos);
    EXPECT_NE(log.lines[0].find("area=27418"), std::string::npos);
}

platform::PDFFileAnnotation fileMark(const std::string& subtype, platform::PDFFileAnnotation::RGB rgb) {
    platform::PDFFileAnnotation a;
    a.subtype = subtype;
    a.rgb = rgb;
    a.rect = Rect(10, 10, 100, 12);
    return a;
}

TEST(SoftDarkEmbeddedMarkup, ReadsTheFilesOwnHighlightsAndUnderlines) {
    auto ours = fileMark("Highlight", {0.825, 0.825, 0.65});
    ours.userName = "Quillar";
    auto mark = SoftDarkEmbeddedMarkup::mark(ours);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->kind, SoftDarkEmbeddedMarkup::Mark::Kind::highlight);
    EXPECT_NEAR(mark->rgb.red, 0.5, 1e-9);
    EXPECT_NEAR(mark->rgb.green, 0.5, 1e-9);
    EXPECT_NEAR(mark->rgb.blue, 0.0, 1e-9);
    EXPECT_EQ(mark->quads, std::vector<Rect>{Rect(10, 10, 100, 12)});

    auto someoneElses = fileMark("/Underline/", {0.825, 0.825, 0.65});
    someoneElses.userName = "Quillar";  // the colour is recovered for highlights only
    EXPECT_EQ(SoftDarkEmbeddedMarkup::mark(someoneElses)->rgb.red, 0.825);

    auto transparent = fileMark("Underline", {1, 0, 0});
    transparent.alpha = 0;
    auto mirrored = fileMark("Highlight", {1, 1, 0});
    mirrored.userName = "lexomir.annotationId:abc";
    auto hidden = fileMark("Highlight", {1, 1, 0});
    hidden.hidden = true;
    auto colourless = fileMark("Highlight", {1, 1, 0});
    colourless.rgb.reset();
    auto unusable = fileMark("Highlight", {1, 1, 0});
    unusable.rect = Rect(0, 0, 0, 12);
    for (const auto& none : {transparent, mirrored, hidden, colourless, unusable, fileMark("Square", {1, 0, 0})})
        EXPECT_FALSE(SoftDarkEmbeddedMarkup::mark(none)) << none.subtype;

    // Seven QuadPoints: one rectangle from the first four, the rest ignored; unusable groups have no fallback.
    auto quads = fileMark("Highlight", {1, 1, 0});
    quads.quadPoints = {{72, 712}, {300, 712}, {72, 700}, {300, 700}, {72, 690}, {300, 690}, {72, 680}};
    EXPECT_EQ(SoftDarkEmbeddedMarkup::quads(quads), std::vector<Rect>{Rect(72, 700, 228, 12)});
    quads.quadPoints = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    EXPECT_TRUE(SoftDarkEmbeddedMarkup::quads(quads).empty());
    quads.quadPoints = {{5, 5}};
    EXPECT_EQ(SoftDarkEmbeddedMarkup::quads(quads), std::vector<Rect>{Rect(10, 10, 100, 12)});
}

TEST(AnnotatedPDFOverlay, UsableRectsAreFiniteBoundedAndNotEmpty) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(AnnotatedPDFOverlay::isUsableRect(Rect(-999999, 0, 1, 999999)));
    for (const Rect& r : {Rect(0, 0, 0, 1), Rect(0, 0, 1, -1), Rect(1'000'000, 0, 1, 1), Rect(0, 0, 1, 1'000'000),
                          Rect(std::nan(""), 0, 1, 1), Rect(0, 0, inf, 1), Rect::null()})
        EXPECT_FALSE(AnnotatedPDFOverlay::isUsableRect(r)) << r.origin.x << " " << r.size.width;
}

}  // namespace
}  // namespace quillar
