#include <gtest/gtest.h>

#include "Platform/pdf/PDFDocument.h"
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/structure/estimator/DocumentStructureEstimator.h"
#include "tests/support/TexStylePage.h"

namespace quillar::DocumentStructureEstimator {
namespace {

using test::TexStylePage;

std::optional<DocumentAST> pipelineOf(const std::string& bytes, PipelineDiagnostics* diagnostics = nullptr) {
    auto document = platform::PDFDocument::fromBytes(bytes);
    auto content = platform::PDFContentDocument::fromBytes(bytes);
    return runPipeline(document, &content, "f", diagnostics);
}

TEST(EstimatorPipeline, PagesWithoutTextGiveNoStructure) {
    test::TestPDFWriter writer;
    writer.addPage({});
    EXPECT_FALSE(pipelineOf(writer.bytes()));
}

TEST(EstimatorPipeline, HeuristicStructureWithoutDropRecordsWhenNothingWasDropped) {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    tex.text(TexStylePage::cmbx12, 12, 72, 720, "1 Introduction");
    tex.text(TexStylePage::cmr10, 10, 72, 700, "We study how the error of the method changes with the size of the set.");
    tex.text(TexStylePage::cmr10, 10, 72, 688, "The error falls as the set grows, for every run that we have made.");
    tex.addPage();
    PipelineDiagnostics diagnostics;
    auto ast = pipelineOf(writer.bytes(), &diagnostics);
    ASSERT_TRUE(ast);
    EXPECT_EQ(ast->source, DocumentStructureSource::heuristic);
    EXPECT_EQ(ast->schemaVersion, 4);
    EXPECT_FALSE(ast->overlaidLineDrops);
    EXPECT_FALSE(ast->hiddenTextDrops);
    ASSERT_FALSE(ast->blocks.empty());
    EXPECT_TRUE(ast->blocks.front().id.starts_with("b1:"));
    EXPECT_TRUE(diagnostics.overlaidLinesDropped.empty());
}

TEST(EstimatorPipeline, APageOverTheLineLimitKeepsItsFirstLines) {
    // 5,001 one-glyph lines on one tall page, all drawn with one text object.
    test::TestPDFWriter writer;
    std::string content = "BT /F1 1 Tf 1 0 0 1 10 20010 Tm 0 -4 TD\n";
    for (int i = 0; i < 5001; ++i) content += "(x) Tj T*\n";
    content += "ET";
    writer.addPage({.content = content,
                    .resources = "/Font << /F1 " + test::TestPDFWriter::ref(writer.simpleFont("Helvetica")) + " >>",
                    .mediaBox = "0 0 100 20020"});
    auto ast = pipelineOf(writer.bytes());
    auto lines = DiagnosticsLog::recentLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("kept the first 5000 of 5001 lines") != std::string::npos;
    }));
    std::size_t quads = 0;
    if (ast)
        for (const auto& block : ast->blocks) quads += block.quads.size();
    EXPECT_LE(quads, 5000u);
}

TEST(EstimatorPipeline, IdentitiesFollowTheTextWithoutInsertedSigns) {
    DocumentAST ast;
    DocumentBlock equation;
    equation.id = "e";
    equation.kind = DocumentBlockKind::equation;
    equation.text = "a + b = c";
    equation.textWithoutInsertedSigns = "a b = c";
    DocumentBlock plain;
    plain.id = "p";
    plain.kind = DocumentBlockKind::equation;
    plain.text = "a b = c";
    ast.blocks = {equation, plain};
    DocumentAST out = assignBlockIdentities(ast);
    EXPECT_EQ(out.blocks[0].text, "a + b = c");
    EXPECT_FALSE(out.blocks[0].textWithoutInsertedSigns);
    // Both ids come from "a b = c": the second is its second occurrence.
    EXPECT_EQ(out.blocks[1].id.substr(0, out.blocks[1].id.find('#')), out.blocks[0].id.substr(0, out.blocks[0].id.find('#')));
    EXPECT_TRUE(out.blocks[1].id.ends_with("#2"));
}

}  // namespace
}  // namespace quillar::DocumentStructureEstimator
