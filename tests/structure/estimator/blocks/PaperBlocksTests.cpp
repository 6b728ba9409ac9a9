#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/structure/estimator/blocks/BlockAssembly.h"
#include "Quillar/structure/estimator/blocks/CitationMentions.h"
#include "Quillar/structure/estimator/lines/LineAssembly.h"
#include "Quillar/structure/estimator/records/LineMeasures.h"
#include "Quillar/structure/estimator/classification/LineRoles.h"
#include "Quillar/structure/estimator/classification/PageClassification.h"
#include "Quillar/structure/estimator/blocks/ReferenceSections.h"
#include "tests/support/TexStylePage.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::TexStylePage;

// A two-page paper: a heading, a paragraph that mentions its figure and cites its first reference, the figure's
// caption, and on the second page the reference list.
std::string twoPagePaper() {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    const double left = 72;
    tex.text(TexStylePage::cmbx12, 12, left, 720, "1 Introduction");
    const char* body[] = {
        "We study how the error of the method changes with the size of the training",
        "set. The error falls as the set grows, as Figure 1 shows for every run we made,",
        "and the same trend was seen by earlier work [1] on a much smaller set of data.",
        "The rest of this paper describes the method and the experiments in detail.",
    };
    double y = 700;
    for (const char* line : body) {
        tex.text(TexStylePage::cmr10, 10, left, y, line);
        y -= 12;
    }
    tex.text(TexStylePage::cmr10, 10, left, 560, "Figure 1: The error of the method for each size of the training set.");
    tex.text(TexStylePage::cmr10, 10, left, 520, "We now turn to the method itself and describe each of its parts in turn.");
    tex.addPage();
    tex.text(TexStylePage::cmbx12, 12, left, 720, "References");
    tex.text(TexStylePage::cmr10, 10, left, 700, "[1] A. Smith. A first paper on the subject. Journal of Things, 2019.");
    tex.text(TexStylePage::cmr10, 10, left, 686, "[2] B. Jones. A second paper on the subject. Journal of Stuff, 2020.");
    tex.addPage();
    return writer.bytes();
}

TEST(PaperBlocks, TwoPagePaperGivesBlocksAndMentions) {
    const std::string bytes = twoPagePaper();
    auto document = platform::PDFDocument::fromBytes(bytes);
    auto content = platform::PDFContentDocument::fromBytes(bytes);

    std::vector<std::vector<Line>> pages;
    std::vector<Line> lines;
    for (std::size_t index = 0; index < document.pageCount(); ++index) {
        PageGlyphScanner scanner;
        auto contentPage = content.page(index);
        pages.push_back(assembleLines(document.page(index), &contentPage, std::int64_t(index), &scanner).lines);
    }
    for (const auto& page : pages) lines.insert(lines.end(), page.begin(), page.end());
    const double bodySize = bodyFontSize(lines);
    std::int64_t clusters = 0;
    lines.clear();
    for (auto& page : pages) {
        classifyPageLines(page, clusters, bodySize);
        lines.insert(lines.end(), page.begin(), page.end());
    }
    const std::string bodyName = bodyFontName(lines);
    std::vector<LineRole> roles;
    for (const auto& line : lines) roles.push_back(classifyLineRole(line, bodyName, true, bodySize));

    const ReferenceSections references = markReferenceSections(lines, roles, bodySize);
    for (auto index : references.promotedHeadings) roles[index] = LineRole::heading;
    const AssembledBlocks assembled = assembleBlocks(lines, roles, references);

    std::map<DocumentBlockKind, std::vector<const DocumentBlock*>> byKind;
    for (const auto& block : assembled.blocks) byKind[block.kind].push_back(&block);
    ASSERT_EQ(byKind[DocumentBlockKind::heading].size(), 2u);
    ASSERT_EQ(byKind[DocumentBlockKind::caption].size(), 1u);
    ASSERT_EQ(byKind[DocumentBlockKind::reference].size(), 2u);
    ASSERT_GE(byKind[DocumentBlockKind::paragraph].size(), 2u);
    const DocumentBlock& caption = *byKind[DocumentBlockKind::caption][0];
    const DocumentBlock& firstEntry = *byKind[DocumentBlockKind::reference][0];
    EXPECT_TRUE(caption.text->starts_with("Figure 1:"));
    EXPECT_TRUE(firstEntry.text->starts_with("[1] A. Smith."));

    auto mentions = citationMentions(lines, assembled.roles, assembled.blocks, document);
    ASSERT_EQ(mentions.size(), 2u);
    const std::u16string pageText = document.page(0).text().characters;
    auto boxOf = [&](std::u16string_view label) {
        const std::size_t at = pageText.find(label);
        return roundedQuad(document.page(0).text().selectionBounds(at, at + label.size() - 1), 0);
    };
    EXPECT_EQ(mentions[0].targetBlockId, caption.id);
    EXPECT_EQ(mentions[0].label, "Figure 1");
    EXPECT_EQ(mentions[0].quad, boxOf(u"Figure 1"));
    EXPECT_EQ(mentions[1].targetBlockId, firstEntry.id);
    EXPECT_EQ(mentions[1].label, "[1]");
    EXPECT_EQ(mentions[1].quad, boxOf(u"[1]"));
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
