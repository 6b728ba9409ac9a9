// Names of the export's marks, and finding and hiding them in a PDF opened again.
#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/export/AnnotatedPDFOverlay.h"
#include "tests/support/OwnMarksPDF.h"

using namespace quillar;
using namespace quillar::test;

TEST(AnnotatedPDFOverlayMarkTests, MarkNamesGiveTheirIdAndPage) {
    struct Case {
        std::string name;
        std::optional<std::string> id;
        std::optional<int> page;
    };
    const std::vector<Case> cases{
        {"quillar-abc-p1", "abc", 0},
        {"quillar-abc-p12", "abc", 11},
        {"quillar-3f2a-11b4-c0de-p7", "3f2a-11b4-c0de", 6},  // a hyphenated id comes back whole
        {"quillar-abc-p0", "abc", std::nullopt},              // page 0 is no page
        {"quillar-abc-p", std::nullopt, std::nullopt},        // "-p" without digits
        {"quillar-abc-px1", std::nullopt, std::nullopt},
        {"quillar-abc-q1", std::nullopt, std::nullopt},
        {"quillar--p1", std::nullopt, std::nullopt},           // empty id
        {"quillar-abc", std::nullopt, std::nullopt},
        {"other-abc-p1", std::nullopt, std::nullopt},
        {"quillar-abc-p\xd9\xa3", "abc", std::nullopt},  // Arabic-Indic three: a number, but not a decimal reading
        {"quillar-abc-p99999999999", "abc", std::nullopt},
        {"quillar-ink-p3-1", std::nullopt, 2},  // the ink name of the third page
        {"quillar-ink-p3", std::nullopt, std::nullopt},
        {"quillar-ink-p0-1", std::nullopt, std::nullopt},
        {"quillar-ink-p-1", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnnotatedPDFOverlay::markupIDFromMarkName(c.name), c.id) << c.name;
        EXPECT_EQ(AnnotatedPDFOverlay::pageIndexFromMarkName(c.name), c.page) << c.name;
    }
    EXPECT_EQ(AnnotatedPDFOverlay::pagesOfMarkNames({"quillar-a-p1", "quillar-b-p1", "quillar-ink-p4-2", "quillar-c-p0",
                                                     "nonsense"}),
              (std::set<int>{0, 3}));
    EXPECT_TRUE(AnnotatedPDFOverlay::pagesOfMarkNames({}).empty());
}

TEST(AnnotatedPDFOverlayMarkTests, HidingTouchesOnlyShownMarksOfTheExportWithAListedName) {
    auto document = platform::PDFDocument::fromBytes(ownMarksPDF(
        3, {{0, "quillar-a-p1"},
            {0, "quillar-b-p1", "Quillar", true},  // hidden by the file
            {1, "quillar-a-p2", "Someone else"},   // another author, a matching name
            {1, "quillar-c-p2"},                   // not in the set
            {2, "quillar-a-p3"}}));
    const std::set<std::string> names{"quillar-a-p1", "quillar-b-p1", "quillar-a-p2", "quillar-a-p3"};

    EXPECT_TRUE(AnnotatedPDFOverlay::hideOwnMarks({}, document, {0, 1, 2}).empty());

    std::vector<AnnotatedPDFOverlay::HiddenOwnMark> hidden;
    EXPECT_EQ(AnnotatedPDFOverlay::hideOwnMarks(names, document, {0, 1, 5, -1}, &hidden), (std::set<int>{0}));
    EXPECT_EQ(hidden, (std::vector<AnnotatedPDFOverlay::HiddenOwnMark>{{0, 0, "quillar-a-p1"}}));
    const auto first = document.page(0).fileAnnotations();
    EXPECT_TRUE(first[0].hidden);
    EXPECT_TRUE(first[1].hidden);
    const auto second = document.page(1).fileAnnotations();
    EXPECT_FALSE(second[0].hidden);
    EXPECT_FALSE(second[1].hidden);
    EXPECT_FALSE(document.page(2).fileAnnotations()[0].hidden);  // not asked for

    // Already hidden now: left out of the result.
    EXPECT_TRUE(AnnotatedPDFOverlay::hideOwnMarks(names, document, {0}).empty());
    EXPECT_EQ(AnnotatedPDFOverlay::hideOwnMarks(names, document, {2, 3}), (std::set<int>{2}));
}
