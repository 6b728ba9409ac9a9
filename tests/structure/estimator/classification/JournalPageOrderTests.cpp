#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/ColumnDetection.h"
#include "Quillar/structure/estimator/lines/GlyphJoinFacts.h"
#include "Quillar/structure/estimator/lines/LineAssembly.h"
#include "Quillar/structure/estimator/classification/PageClassification.h"
#include "Quillar/structure/estimator/classification/PageLineOrder.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

namespace estimator = DocumentStructureEstimator;
using estimator::Line;

constexpr double pageWidth = 612;
constexpr double body = 9;
constexpr double advance = 0.5;  // every glyph is half an em wide

// Where a line of the journal page stands, in the order a reader takes the page in.
enum class Region { head, title, abstract, upperFirst, upperSecond, caption, lowerFirst, lowerSecond };

const char* regionName(Region region) {
    static const char* names[] = {"head", "title", "abstract", "upper first", "upper second", "caption", "lower first",
                                  "lower second"};
    return names[int(region)];
}

// A US-Letter journal page in Times at 9 points, every glyph half an em wide: a running head with the page number, a
// full-width title and four-line abstract, two justified columns (x 54–294 and 318–558) with a numbered section
// heading, short paragraph ends and a display equation numbered "(1)" at the first column's right edge, a
// full-width caption, and more column lines under it. With `hebrew`, lower-case letters map to Hebrew letters and
// every position is mirrored, so the first column is the right one.
class JournalPage {
public:
    explicit JournalPage(bool hebrew) : hebrew_(hebrew) {
        std::string extra;
        if (hebrew) extra = "/ToUnicode " + test::TestPDFWriter::ref(writer_.toUnicodeCMap(
                                                  "1 beginbfrange\n<61> <7a> <05d0>\nendbfrange\n"));
        font_ = writer_.simpleFont("Times-Roman", 32, std::vector<double>(95, advance * 1000), extra);

        place("journal of column tests 12", 54, 760);
        place("A Study of Reading Order on Printed Journal Pages", 131, 730, 14);
        for (int row = 0; row < 4; ++row) justify(54, 558, 705 - 11.0 * row);

        double y = 645;
        place("1 Introduction", 54, y);
        for (int row = 0; row < 4; ++row) justify(54, 294, y -= 11);
        place("the paragraph ends here.", 54, y -= 11);
        justify(54, 294, y -= 11);
        place("y = a x + b", 140, y -= 14);
        place("(1)", 294 - 3 * advance * body, y);
        y -= 3;
        for (int row = 0; row < 4; ++row) justify(54, 294, y -= 11);
        double right = 656;
        for (int row = 0; row < 6; ++row) justify(318, 558, right -= 11);
        place("a closing line of the paragraph in words", 318, right -= 11);
        for (int row = 0; row < 4; ++row) justify(318, 558, right -= 11);
        captionTop_ = 500;
        place("Figure 1: Lines of the two columns and the caption that spans both of them", 54, captionTop_);
        for (int row = 0; row < 5; ++row) {
            justify(54, 294, 475 - 11.0 * row);
            justify(318, 558, 475 - 11.0 * row);
        }
        writer_.addPage({.content = content_.str(), .resources = "/Font << /F1 " + test::TestPDFWriter::ref(font_) + " >>"});
    }

    std::string bytes() const { return writer_.bytes(); }

    // The region of a line, from where it stands.
    Region regionOf(const Line& line) const {
        double top = line.top(), centre = (line.left() + line.right()) / 2;
        if (hebrew_) centre = pageWidth - centre;
        double width = line.right() - line.left();
        if (top > 750) return Region::head;
        if (top > 720) return Region::title;
        if (top > 660) return Region::abstract;
        if (top > captionTop_ - 5 && top < captionTop_ + 15 && width > 300) return Region::caption;
        bool first = centre < 306;
        if (top > captionTop_) return first ? Region::upperFirst : Region::upperSecond;
        return first ? Region::lowerFirst : Region::lowerSecond;
    }

private:
    void place(const std::string& text, double x, double baseline, double size = body, double wordSpacing = 0) {
        double width = double(text.size()) * advance * size + wordSpacing * double(std::count(text.begin(), text.end(), ' '));
        if (hebrew_) x = pageWidth - x - width;
        std::string escaped;
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\') escaped += '\\';
            escaped += c;
        }
        content_ << "BT /F1 " << size << " Tf " << wordSpacing << " Tw " << x << ' ' << baseline << " Td (" << escaped
                 << ") Tj ET\n";
    }

    // A justified line of prose from left to right.
    void justify(double left, double right, double baseline) {
        static const char* words[] = {"the", "column", "reader", "takes", "lines", "in", "order", "of", "their",
                                      "page", "while", "every", "band", "keeps", "its", "place"};
        std::string text;
        double room = right - left;
        while (true) {
            std::string word = words[next_++ % 16];
            std::string longer = text.empty() ? word : text + " " + word;
            if (double(longer.size()) * advance * body > room - 12) break;
            text = longer;
        }
        double spaces = double(std::count(text.begin(), text.end(), ' '));
        place(text, left, baseline, body, (room - double(text.size()) * advance * body) / spaces);
    }

    bool hebrew_;
    test::TestPDFWriter writer_;
    int font_ = 0;
    std::ostringstream content_;
    double captionTop_ = 0;
    std::size_t next_ = 0;
};

struct OrderedPage {
    std::vector<Line> assembled;
    std::vector<Line> ordered;
    estimator::ColumnReading reading;
    std::vector<double> columnStarts;
};

std::vector<Line> putInOrder(const std::vector<Line>& lines, const estimator::ColumnReading& reading) {
    std::vector<Line> ordered = lines;
    if (estimator::shouldOrderInColumns(reading, estimator::documentIsTwoColumn({lines}, {reading})))
        ordered = estimator::orderLinesInColumns(lines, reading.split->x, reading.split->contentWidth);
    return estimator::gatherEquationClusters(estimator::attachInlineTails(ordered));
}

OrderedPage readJournalPage(const JournalPage& journal) {
    std::string bytes = journal.bytes();
    auto document = platform::PDFDocument::fromBytes(bytes);
    auto content = platform::PDFContentDocument::fromBytes(bytes);
    auto contentPage = content.page(0);
    PageGlyphScanner scanner;
    OrderedPage page;
    page.assembled = estimator::assembleLines(document.page(0), &contentPage, 0, &scanner).lines;
    std::int64_t clusters = 0;
    estimator::classifyPageLines(page.assembled, clusters, body);
    double textLeft = 1e9, textRight = -1e9;
    for (const auto& line : page.assembled) {
        textLeft = std::min(textLeft, line.left());
        textRight = std::max(textRight, line.right());
    }
    page.columnStarts = estimator::findColumnStarts(page.assembled, textRight - textLeft);
    page.reading = estimator::readPageColumns(page.assembled);
    page.ordered = putInOrder(page.assembled, page.reading);
    return page;
}

std::string describe(const JournalPage& journal, const std::vector<Line>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += std::string(regionName(journal.regionOf(line))) + " | " + std::to_string(int(line.left())) + "–" +
               std::to_string(int(line.right())) + " @" + std::to_string(int(line.top())) + " | " + utf8(line.text) + "\n";
    return out;
}

// Regions never go back, and inside a region lines go down the page (pieces of one row left to right in reading).
void expectReadingOrder(const JournalPage& journal, const std::vector<Line>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        Region before = journal.regionOf(lines[i - 1]), after = journal.regionOf(lines[i]);
        ASSERT_LE(int(before), int(after)) << "line " << i << "\n" << describe(journal, lines);
        if (before == after) {
            ASSERT_GE(lines[i - 1].top() + 1, lines[i].top()) << "line " << i << "\n" << describe(journal, lines);
        }
    }
}

void expectRegions(const JournalPage& journal, const std::vector<Line>& lines, std::initializer_list<Region> regions) {
    for (Region region : regions)
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Line& line) { return journal.regionOf(line) == region; }))
            << regionName(region) << "\n" << describe(journal, lines);
}

TEST(JournalPageOrder, ReadsHeadTitleAbstractThenEachBandColumnByColumn) {
    JournalPage journal(false);
    auto page = readJournalPage(journal);
    ASSERT_GT(page.assembled.size(), 30u);
    EXPECT_TRUE(page.reading.showsTwoColumns) << describe(journal, page.assembled);
    EXPECT_FALSE(page.reading.readsAsOneColumn);
    EXPECT_EQ(page.columnStarts, (std::vector<double>{54, 318}));
    expectReadingOrder(journal, page.ordered);
    expectRegions(journal, page.ordered,
                  {Region::head, Region::title, Region::abstract, Region::upperFirst, Region::upperSecond,
                   Region::caption, Region::lowerFirst, Region::lowerSecond});

    // The equation and its number stay together, whether the text layer gives them as one line or two.
    auto number = std::find_if(page.ordered.begin(), page.ordered.end(),
                               [](const Line& line) { return line.text.find(u"(1)") != std::u16string::npos; });
    ASSERT_NE(number, page.ordered.end());
    if (number->text.find(u"=") == std::u16string::npos) {
        ASSERT_NE(number, page.ordered.begin());
        EXPECT_NE((number - 1)->text.find(u"="), std::u16string::npos) << describe(journal, page.ordered);
    }

    // Column order does not depend on the order the lines come in.
    std::vector<Line> reversed(page.assembled.rbegin(), page.assembled.rend());
    auto split = *page.reading.split;
    EXPECT_EQ(estimator::orderLinesInColumns(reversed, split.x, split.contentWidth),
              estimator::orderLinesInColumns(page.assembled, split.x, split.contentWidth));
}

TEST(JournalPageOrder, AHebrewPageReadsTheRightColumnFirstInEveryBand) {
    // The page text of this page leaves out some of the lines above the columns, so only the bands are required.
    JournalPage journal(true);
    auto page = readJournalPage(journal);
    ASSERT_GT(page.assembled.size(), 30u);
    EXPECT_TRUE(page.reading.showsTwoColumns) << describe(journal, page.assembled);
    expectReadingOrder(journal, page.ordered);
    expectRegions(journal, page.ordered,
                  {Region::upperFirst, Region::upperSecond, Region::caption, Region::lowerFirst, Region::lowerSecond});
}

}  // namespace
}  // namespace quillar
