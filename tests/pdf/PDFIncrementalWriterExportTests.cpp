// Two annotations appended the way the annotated-PDF export does it, to files written by qpdf: the result
// must pass qpdf's check, open in pdfinfo, and give its marks back.
#include <gtest/gtest.h>

#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "tests/pdf/PDFReaderTestFiles.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;
using Mark = PDFIncrementalWriter::ExistingMark;

namespace {

const std::filesystem::path nestedPages = std::filesystem::path(QUILLAR_TEST_FIXTURES) / "pdf-reader/nested-pages.pdf";

PDFObject annotation(const std::string& subtype, const std::string& name, std::int64_t appearance,
                     const std::string& strokes) {
    PDFDictionary dictionary;
    dictionary.set("Type", PDFObject::name("Annot"));
    dictionary.set("Subtype", PDFObject::name(subtype));
    dictionary.set("Rect", PDFObject::array({PDFObject::integer(72), PDFObject::integer(600), PDFObject::integer(300),
                                             PDFObject::integer(620)}));
    dictionary.set("QuadPoints", PDFObject::array({PDFObject::integer(72), PDFObject::real("620.5"), PDFObject::integer(300),
                                                   PDFObject::real("620.5"), PDFObject::integer(72), PDFObject::integer(600),
                                                   PDFObject::integer(300), PDFObject::real(".25")}));
    dictionary.set("C", PDFObject::array({PDFObject::integer(1), PDFObject::real("0.8"), PDFObject::real("-.5")}));
    dictionary.set("T", pdfTextString("Quillar"));
    // Text from outside is a value, never syntax: a closing parenthesis and ">>" stay inside the string.
    dictionary.set("NM", pdfTextString(name));
    dictionary.set("Contents", pdfTextString(") >> /JS (app.alert(1))"));
    dictionary.set("QuillarStrokes", pdfTextString(strokes));
    PDFDictionary appearances;
    appearances.set("N", PDFObject::reference(appearance, 0));
    dictionary.set("AP", PDFObject::dictionary(appearances));
    return PDFObject::dictionary(dictionary);
}

// Appends two annotations to the first page, raises the version and records the source; returns the new file.
std::string exported(const std::string& file) {
    PDFIncrementalWriter writer(PDFObjectReader::open(file));
    const auto page = writer.reader().pageReferences().front();
    EXPECT_TRUE(writer.existingMarks(page).empty());
    std::vector<std::int64_t> annotations;
    for (const auto& [subtype, name, strokes] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"Highlight", "mark-1 \u00E9", ""}, {"Ink", "mark-2 \u65E5", "0a1b  ff XY 12 "}}) {
        PDFDictionary form;
        form.set("Type", PDFObject::name("XObject"));
        form.set("Subtype", PDFObject::name("Form"));
        form.set("BBox", PDFObject::array({PDFObject::integer(0), PDFObject::integer(0), PDFObject::integer(228),
                                           PDFObject::integer(20)}));
        const auto appearance = writer.takeNextNumber();
        writer.appendStreamObject("1 1 0 rg 0 0 228 20 re f", form, appearance);
        const auto number = writer.takeNextNumber();
        writer.appendObject(annotation(subtype, name, appearance, strokes), number, 0);
        annotations.push_back(number);
    }
    writer.updatePageAnnots(annotations, {}, page);
    writer.raiseVersion(1, 4);
    EXPECT_TRUE(writer.writeExportSources("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    return file + writer.finish();
}

}  // namespace

TEST(PDFIncrementalWriterExportTests, UpdatedFilesPassQpdfAndPdfinfoAndReadBack) {
    TemporaryFolder folder;
    for (const auto& [name, option] : std::vector<std::pair<std::string, std::string>>{
             {"classic.pdf", "--object-streams=disable"}, {"object-streams.pdf", "--object-streams=generate"}}) {
        SCOPED_TRACE(name);
        const auto source = folder / name;
        ASSERT_EQ(runQpdf({option, nestedPages.string(), source.string()}).exitCode, 0);
        const auto original = readBytes(source);
        const auto updatedPath = folder / ("updated-" + name);
        const auto updated = exported(original);
        ASSERT_EQ(updated.substr(0, original.size()), original);
        writeBytes(updatedPath, updated);

        EXPECT_EQ(runQpdf({"--check", updatedPath.string()}).exitCode, 0);
        EXPECT_EQ(runQpdf({"--show-npages", updatedPath.string()}).output, "5\n");
        auto info = runCommand("pdfinfo", {updatedPath.string()});
        EXPECT_EQ(info.exitCode, 0);
        EXPECT_NE(info.output.find("Pages:           5\n"), std::string::npos) << info.output;
        // qpdf writes object streams as 1.5, which is not lowered; the classic 1.3 file is raised to 1.4.
        const std::string version = name == "classic.pdf" ? "1.4" : "1.5";
        EXPECT_NE(info.output.find("PDF version:     " + version + "\n"), std::string::npos) << info.output;

        auto reader = PDFObjectReader::open(updated);
        EXPECT_EQ(reader.newestSectionIsStream(), name == "object-streams.pdf");
        const auto page = reader.pageReferences().front();
        PDFIncrementalWriter again(reader);
        const auto marks = again.existingMarks(page);
        ASSERT_EQ(marks.size(), 2u);
        const std::vector<double> quadPoints = {72, 620.5, 300, 620.5, 72, 600, 300, 0.25};
        const std::vector<double> color = {1, 0.8, -0.5};
        EXPECT_EQ(marks[0], (Mark{marks[0].number, "Highlight", "mark-1 \u00E9", quadPoints, color,
                                  std::vector<std::string>{}}));
        EXPECT_EQ(marks[1], (Mark{marks[1].number, "Ink", "mark-2 \u65E5", quadPoints, color,
                                  std::vector<std::string>{"0a1b", "ff", "12"}}));
        EXPECT_EQ(*reader.resolveObject(marks[1].number).object.dictionaryValue()->lookup("Contents")->textString(),
                  ") >> /JS (app.alert(1))");

        // The fixture's link annotation stays, behind the new ones.
        auto annots = *reader.resolveObject(page).object.dictionaryValue()->lookup("Annots")->arrayValue();
        ASSERT_EQ(annots.size(), 3u);
        EXPECT_EQ(annots[0].referenceValue()->number, marks[0].number);
        EXPECT_TRUE(reader.resolveObject(annots[2].referenceValue()->number).object.dictionaryValue()->lookup("Subtype")->isName("Link"));
        EXPECT_EQ(reader.exportSources(), (std::vector<std::string>{"da39a3ee5e6b4b0d3255bfef95601890afd80709"}));
    }
}

TEST(PDFIncrementalWriterExportTests, MarksOfOtherAuthorsOrIncompleteOnesAreSkipped) {
    auto pdf = HandMadePDF::pages(1);
    pdf.objects[2].second = "<< /Type /Page /Annots [6 0 R 7 0 R 8 0 R 9 0 R 10 0 R << /T (Quillar) >> 99 0 R] >>";
    pdf.add(6, "<< /Subtype /Text /T (Someone) /NM (a) >>");
    pdf.add(7, "<< /Subtype /Text /T <FEFF005100750069006C006C00610072> /NM (b) /QuadPoints 11 0 R /C 12 0 R "
               "/QuillarStrokes 5 >>");
    pdf.add(8, "<< /Subtype (Text) /T (Quillar) /NM (c) >>");
    pdf.add(9, "<< /Subtype /Text /T (Quillar) >>");
    pdf.add(10, "[]");
    pdf.add(11, "[1 2.5 /x 3.]");
    pdf.add(12, "13 0 R");
    auto writer = PDFIncrementalWriter(PDFObjectReader::open(pdf.withTable()));
    EXPECT_EQ(writer.existingMarks(3), (std::vector<Mark>{{7, "Text", "b", {1, 2.5, 3}, {}, std::nullopt}}));
}
