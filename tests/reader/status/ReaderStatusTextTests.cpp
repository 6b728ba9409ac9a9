// Page labels and the annotation summary of the reader's status row; the compact-layout test and the view-state
// snapshot; the sidebar tabs' stored form and titles.
#include <gtest/gtest.h>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/reader/ReaderCompactLayout.h"
#include "Quillar/reader/ReaderDocumentSnapshot.h"
#include "Quillar/reader/ReaderSidebarTab.h"
#include "Quillar/reader/status/ReaderStatusText.h"
#include "Quillar/reader/status/ReaderUnplacedInkCountForm.h"

namespace quillar {
namespace {

TEST(ReaderStatusText, PageLabelsShowAPageInsideTheDocument) {
    using Labels = ReaderStatusText::PageLabels;
    struct Case {
        std::int64_t index, count;
        std::optional<Labels> labels;
    };
    const Case cases[] = {
        {-3, 10, Labels{"p.1/10", "1 / 10"}}, {0, 10, Labels{"p.1/10", "1 / 10"}}, {2, 12, Labels{"p.3/12", "3 / 12"}},
        {25, 10, Labels{"p.10/10", "10 / 10"}}, {9, 10, Labels{"p.10/10", "10 / 10"}}, {0, 0, std::nullopt},
        {3, -1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReaderStatusText::pageLabels(c.index, c.count), c.labels) << c.index << "/" << c.count;
}

TEST(ReaderStatusText, TheSummaryCarriesTheInkPartEvenAtZero) {
    const std::string annotations = L10nCatalog::formattedText("annotations.count", {std::int64_t(0)});
    const std::string ink = L10nCatalog::formattedText("reader.status.ink_pages", {std::int64_t(0)});
    EXPECT_NE(annotations, "annotations.count");
    EXPECT_NE(ink, "reader.status.ink_pages");
    EXPECT_EQ(ReaderStatusText::annotationSummary(0, 0, false), annotations + " \u00B7 " + ink);
    EXPECT_EQ(ReaderStatusText::annotationSummary(0, 0, true), annotations);
    EXPECT_EQ(ReaderStatusText::annotationSummary(12, 3, false),
              L10nCatalog::formattedText("annotations.count", {std::int64_t(12)}) + " \u00B7 " +
                  L10nCatalog::formattedText("reader.status.ink_pages", {std::int64_t(3)}));
    EXPECT_EQ(rawValue(ReaderUnplacedInkCountForm::number), "number");
}

TEST(ReaderCompactLayout, OnlyACompactSizeClassIsCompact) {
    EXPECT_FALSE(usesCompactReaderLayout(std::nullopt));
    EXPECT_FALSE(usesCompactReaderLayout(SizeClass::regular));
    EXPECT_TRUE(usesCompactReaderLayout(SizeClass::compact));
    EXPECT_TRUE(usesCompactReaderLayout(sizeClassForWidth(599)));
    EXPECT_FALSE(usesCompactReaderLayout(sizeClassForWidth(600)));
}

TEST(ReaderDocumentSnapshot, AbsentAndEmptyFileIdsDifferAndEveryFieldCounts) {
    const ReaderDocumentSnapshot base{3, 7, true, ReaderPane::right, true, "a", std::nullopt, true, false};
    ReaderDocumentSnapshot swapped = base;
    swapped.panesSwapped = true;
    ReaderDocumentSnapshot emptyRight = base;
    emptyRight.rightFileId = "";
    EXPECT_EQ(base, ReaderDocumentSnapshot(base));
    EXPECT_NE(base, swapped);
    EXPECT_NE(base, emptyRight);
}

TEST(ReaderSidebarTab, RawValuesAreExactAndTitlesComeFromTheCatalogue) {
    EXPECT_EQ(enumFromRawValue<ReaderSidebarTab>("outline"), ReaderSidebarTab::outline);
    EXPECT_EQ(enumFromRawValue<ReaderSidebarTab>("Outline"), std::nullopt);
    EXPECT_EQ(enumFromRawValue<ReaderSidebarTab>(" figures"), std::nullopt);
    EXPECT_EQ(titleKey(ReaderSidebarTab::outline), "reader.toolbar.outline");
    for (ReaderSidebarTab tab : allCases<ReaderSidebarTab>()) {
        const std::string key(titleKey(tab));
        EXPECT_NE(L10nCatalog::localizedText(key), key) << key;
    }
}

}  // namespace
}  // namespace quillar
