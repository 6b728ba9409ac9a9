#include "Quillar/pdf/PageLabels.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/pdf/PDFDocument.h"
#include "tests/pdf/PDFReaderTestFiles.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPDFWriter.h"

namespace quillar {
namespace {

using test::TemporaryFolder;
using test::TestPDFWriter;

// `pages` empty pages with the catalogue's /PageLabels entry as given (none when empty).
TestPDFWriter labelledFile(int pages, const std::string& pageLabels) {
    TestPDFWriter writer;
    if (!pageLabels.empty()) writer.setCatalogEntries("/PageLabels << /Nums [" + pageLabels + "] >>");
    for (int i = 0; i < pages; ++i) writer.addPage({});
    return writer;
}

TEST(PageLabels, LabelsAndReferences) {
    const PageLabels labels{{"i", "ii", std::nullopt, "  "}};
    EXPECT_EQ(labels.label(0), "i");
    EXPECT_EQ(labels.label(2), "3");
    EXPECT_EQ(labels.label(3), "4");  // blank counts as none
    EXPECT_EQ(labels.label(9), "10");
    EXPECT_EQ(labels.label(-1), "0");
    EXPECT_TRUE(labels.hasCustomLabel(1));
    EXPECT_FALSE(labels.hasCustomLabel(2));
    EXPECT_FALSE(labels.hasCustomLabel(3));
    EXPECT_FALSE(PageLabels{{"1"}}.hasCustomLabel(0));

    PageLabels journal;
    journal.labels.resize(8);
    journal.labels[5] = "341";
    journal.labels[7] = " 343\n";
    EXPECT_EQ(journal.pageReference({5}), "p. 341");
    EXPECT_EQ(journal.pageReference({5, 7, 6}), "pp. 341\u2013343");
    EXPECT_EQ(journal.pageReference({}), std::nullopt);
    EXPECT_EQ((PageLabels{{"A-1", "A-1"}}.pageReference({1, 0})), "p. A-1");

    EXPECT_EQ(quotedTextWithPages("  text body\n", {0}, {}), "\u201Ctext body\u201D (p. 1)");
    EXPECT_EQ(quotedTextWithPages("  text body\n", {}, {}), "\u201Ctext body\u201D");
    EXPECT_EQ(quotedTextWithPages("text", {0, 1}, PageLabels{{"iv", "v"}}), "\u201Ctext\u201D (pp. iv\u2013v)");
    EXPECT_EQ(quotedTextWithPages("text", {0, 1}, PageLabels{{"12", "12"}}), "\u201Ctext\u201D (p. 12)");

    const std::vector<AnnotationPosition> positions{{{0, 10}, {10, 0}, 3}, {{0, 10}, {10, 0}, 1},
                                                    {{0, 30}, {10, 20}, 3}};
    EXPECT_EQ(PageLabels::pageIndexes(positions), (std::vector<int>{0, 2}));
}

TEST(PageLabels, ReadFromTheFile) {
    // Roman numerals on pages 1-2, a range without style on page 3, a blank prefix on page 4.
    const auto labelled = platform::PDFDocument::fromBytes(
        labelledFile(4, "0 << /S /r >> 2 << >> 3 << /P (  ) >>").bytes());
    const PageLabels labels = PageLabels::read(labelled);
    ASSERT_EQ(labels.labels.size(), 4u);
    EXPECT_EQ(labels.labels[0], "i");
    EXPECT_EQ(labels.labels[1], "ii");
    EXPECT_EQ(labels.labels[2], std::nullopt);
    EXPECT_EQ(labels.label(3), "4");

    // Pages of a file without labels carry none (not their numbers).
    const auto plain = platform::PDFDocument::fromBytes(labelledFile(2, "").bytes());
    EXPECT_EQ(PageLabels::read(plain).labels, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
}

TEST(PageLabels, FileCache) {
    clearPageLabelsCache();
    TemporaryFolder folder;
    const auto file = folder / "paper.pdf";
    labelledFile(2, "0 << /S /r >>").write(file);
    EXPECT_EQ(pageLabelsForFile(file).labels[1], "ii");
    EXPECT_EQ(pageLabelsCacheCount(), 1u);

    // A changed file (another size) is read again.
    labelledFile(3, "0 << /S /A >>").write(file);
    EXPECT_EQ(pageLabelsForFile(file).labels[2], "C");
    EXPECT_EQ(pageLabelsCacheCount(), 2u);

    // Files that give nothing are not cached: missing, not a PDF, the root folder, locked by a password.
    const auto notPDF = folder / "notes.txt";
    std::ofstream(notPDF) << "not a pdf";
    const auto locked = folder / "locked.pdf";
    ASSERT_EQ(test::runQpdf({"--encrypt", "secret", "owner", "256", "--", file.string(), locked.string()}).exitCode, 0);
    for (const auto& path : {folder / "missing.pdf", notPDF, std::filesystem::path("/"), locked})
        EXPECT_TRUE(pageLabelsForFile(path).labels.empty()) << path;
    EXPECT_EQ(pageLabelsCacheCount(), 2u);

    // The 257th file empties the cache before it is stored.
    const std::string bytes = labelledFile(1, "").bytes();
    for (int i = 2; i < 256; ++i) std::ofstream(folder / ("copy" + std::to_string(i) + ".pdf")) << bytes;
    for (int i = 2; i < 256; ++i) pageLabelsForFile(folder / ("copy" + std::to_string(i) + ".pdf"));
    EXPECT_EQ(pageLabelsCacheCount(), 256u);
    std::ofstream(folder / "last.pdf") << bytes;
    pageLabelsForFile(folder / "last.pdf");
    EXPECT_EQ(pageLabelsCacheCount(), 1u);
    clearPageLabelsCache();
}

}  // namespace
}  // namespace quillar
