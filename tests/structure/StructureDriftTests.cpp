// The structure of a few papers, stored: a change meant to make the build faster must leave every paper's structure
// exactly as it was. Run with QUILLAR_UPDATE_STRUCTURE=1 to store the structures anew after a change that means to
// alter them, and read the diff before committing.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Quillar/library/import/samples/SamplePapers.h"
#include "Quillar/structure/store/DocumentASTBuild.h"
#include "Quillar/structure/model/DocumentAST.h"
#include "tests/support/TestPDFWriter.h"
#include "tests/support/TexStylePage.h"

namespace quillar {
namespace {

namespace fs = std::filesystem;
using test::TexStylePage;

const fs::path storedFolder = fs::path(QUILLAR_SOURCE_ROOT) / "tests/fixtures/structure";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The structure's JSON, laid out a key a line so that a drift reads as a diff, without the time it was built.
std::string structureJSON(const std::string& pdf, const std::string& fileId) {
    auto ast = buildASTFromPDFData(pdf, fileId);
    if (!ast) return "no structure\n";
    ast->builtAt = TimePoint{};
    const std::string json = encodeDocumentAST(*ast);
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).toJson(QJsonDocument::Indented).toStdString();
}

// Two pages set the way TeX sets a paper: title and authors with their addresses, an abstract, numbered sections, a
// displayed equation, a figure caption, a code line, and a reference list full of links and DOIs.
std::string texPaper() {
    test::TestPDFWriter writer;
    TexStylePage tex(writer);
    using F = TexStylePage;
    tex.text(F::cmbx12, 14, 150, 720, "Reading Speed of Structure Analysis");
    tex.text(F::cmr10, 10, 170, 700, "Ben Trovato, trovato@corporation.com; Lars Thorvald, lars@example.org");
    tex.text(F::cmbx12, 10, 72, 670, "Abstract");
    const char* abstract[] = {"We measure how fast the structure of a paper can be read from its text layer and",
                              "show that recognising its pages again only adds errors where the layer is sound."};
    double y = 656;
    for (const char* line : abstract) tex.text(F::cmr10, 10, 72, (y -= 12) + 12, line);
    tex.text(F::cmbx12, 12, 72, 610, "1 Introduction");
    const char* body[] = {"The error of the method falls as the set grows, as the bound below shows for every",
                          "run, and the same trend was seen by earlier work on a much smaller set of data. The",
                          "sources are at https://example.org/papers/reading-speed/sources.tar.gz for all."};
    y = 592;
    for (const char* line : body) tex.text(F::cmr10, 10, 72, (y -= 12) + 12, line);
    tex.text(F::cmmi10, 10, 250, 540, "E").text(F::cmr10, 10, 262, 540, "=");
    tex.text(F::cmmi10, 10, 274, 540, "mc").text(F::cmr10, 7, 286, 544, "2");
    tex.text(F::cmr10, 10, 520, 540, "(1)");
    tex.rule(150, 420, 300, 100);
    tex.text(F::cmr10, 9, 150, 405, "Figure 1: Pages per second against the length of the paper, on one core.");
    tex.text(F::cmr10, 10, 72, 380, "A document starts with \\documentclass[sigconf]{acmart} and its preamble.");
    tex.text(F::cmr10, 10, 300, 60, "1");
    tex.addPage();
    tex.text(F::cmbx12, 12, 72, 720, "References");
    const char* references[] = {
        "[1] A. Author. Reading the layer. In Proc. of the Conference, 2019. https://doi.org/10.1145/3290605.3300233",
        "[2] B. Writer. Fast text. Journal of Text 12(3):1-20, 2020. doi:10.1000/xyz123456789abcdef",
        "[3] C. Coder. Tools. https://github.com/example/averylongrepositoryname/blob/main/README.md",
        "[4] D. Person. Another paper. In Proc. of the Workshop, 2021. http://www.example.com/a/b/c/d/e",
        "[5] E. Reader. Mail me at averylongname.surname@university.example.edu for the data sets."};
    y = 700;
    for (const char* line : references) tex.text(F::cmr10, 9, 72, (y -= 12) + 12, line);
    tex.text(F::cmr10, 10, 300, 60, "2");
    tex.addPage();
    return writer.bytes();
}

void expectStoredStructure(const std::string& name, const std::string& json) {
    const fs::path stored = storedFolder / (name + ".json");
    if (std::getenv("QUILLAR_UPDATE_STRUCTURE")) {
        std::ofstream(stored, std::ios::binary) << json;
        return;
    }
    ASSERT_TRUE(fs::exists(stored)) << stored << " is missing: run with QUILLAR_UPDATE_STRUCTURE=1";
    EXPECT_TRUE(readFile(stored) == json) << name << "'s structure differs from " << stored
                                          << "; run with QUILLAR_UPDATE_STRUCTURE=1 and read the diff";
}

TEST(StructureDrift, EachPapersStructureIsTheOneStored) {
    expectStoredStructure("tex-paper", structureJSON(texPaper(), "tex-paper"));
    auto welcome = SamplePapers::welcomeSamplePDF();
    ASSERT_TRUE(welcome);
    expectStoredStructure("welcome-paper", structureJSON(*welcome, "welcome-paper"));
    expectStoredStructure("tex-manual", structureJSON(readFile(storedFolder / "tex-manual.pdf"), "tex-manual"));
}

}  // namespace
}  // namespace quillar
