#include <gtest/gtest.h>

#include <cmath>

#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "Quillar/pdf/objects/PDFIncrementalWriterError.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "tests/pdf/PDFReaderTestFiles.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;
using WriterError = PDFIncrementalWriterError;

namespace {

PDFDictionary dictionaryOf(const std::string& text) {
    PDFBytes bytes(text);
    std::size_t position = 0;
    return *bytes.parseObject(position).dictionaryValue();
}

template <typename Operation>
std::string writerErrorOf(Operation operation) {
    try {
        operation();
    } catch (const WriterError& error) {
        return error.code() == WriterError::Code::tooLarge ? "tooLarge" : error.message();
    }
    return "no error";
}

PDFIncrementalWriter writerOver(const HandMadePDF& pdf) { return PDFIncrementalWriter(PDFObjectReader::open(pdf.withTable())); }

std::string lineFor(std::int64_t offset) {
    char line[24];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(offset));
    return line;
}

}  // namespace

TEST(PDFIncrementalWriterTests, ClassicUpdateByteForByte) {
    // A 1200-byte file whose last startxref is 900 and whose /Size is 40; page 12 gets objects 40 and 41.
    std::string file = "%PDF-1.4\n";
    std::map<int, std::size_t> at;
    for (auto [number, body] : std::vector<std::pair<int, std::string>>{
             {1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [12 0 R] /Count 1 >>"},
             {3, "<< /Title (t) >>"}, {12, "<< /Type /Page /Parent 2 0 R >>"}}) {
        at[number] = file.size();
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    file += "%" + std::string(900 - file.size() - 2, 'x') + "\n";
    ASSERT_EQ(file.size(), 900u);
    file += "xref\n0 4\n0000000000 65535 f \n" + lineFor(at[1]) + lineFor(at[2]) + lineFor(at[3]) + "12 1\n" + lineFor(at[12]) +
            "trailer\n<< /Size 40 /Root 1 0 R /Info 3 0 R /ID [(abc) (abc)] >>\nstartxref\n900\n%%EOF\n";
    file += std::string(1200 - file.size(), ' ');

    PDFIncrementalWriter writer(PDFObjectReader::open(file));
    const auto first = writer.takeNextNumber();
    const auto second = writer.takeNextNumber();
    ASSERT_EQ(first, 40);
    writer.appendObject(PDFObject::dictionary(dictionaryOf("<< /Type /Annot /Subtype /Highlight >>")), first, 0);
    writer.appendObject(PDFObject::dictionary(dictionaryOf("<< /Type /Annot /Subtype /Text >>")), second, 0);
    writer.updatePageAnnots({first, second}, {}, 12);
    const auto tail = writer.finish();

    const std::string object40 = "40 0 obj\n<< /Type /Annot /Subtype /Highlight >>\nendobj\n";
    const std::string object41 = "41 0 obj\n<< /Type /Annot /Subtype /Text >>\nendobj\n";
    const std::string object12 = "12 0 obj\n<< /Type /Page /Parent 2 0 R /Annots [40 0 R 41 0 R] >>\nendobj\n";
    const auto offset40 = 1201;
    const auto offset41 = offset40 + object40.size();
    const auto offset12 = offset41 + object41.size();
    const auto xref = offset12 + object12.size();
    const std::string expected = "\n" + object40 + object41 + object12 + "xref\n12 1\n" + lineFor(offset12) + "40 2\n" +
                                 lineFor(offset40) + lineFor(offset41) +
                                 "trailer\n<< /Size 42 /Root 1 0 R /Info 3 0 R /ID [<616263> <616263>] /Prev 900 >>\n"
                                 "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(writer.newObjects(), (std::vector<PDFIncrementalWriter::NewObject>{
                                       {40, 0, offset40}, {41, 0, static_cast<std::int64_t>(offset41)},
                                       {12, 0, static_cast<std::int64_t>(offset12)}}));

    auto updated = PDFObjectReader::open(file + tail);
    EXPECT_EQ(updated.resolveObject(12).object.dictionaryValue()->lookup("Annots")->arrayValue()->size(), 2u);
}

TEST(PDFIncrementalWriterTests, SubsectionsAndEmptyUpdates) {
    auto pdf = HandMadePDF::pages(1);
    auto writer = writerOver(pdf);
    EXPECT_EQ(writer.nextNumber, 4);
    for (std::int64_t number : {9, 5, 7, 6}) writer.appendObject(PDFObject::null(), number, 0);
    auto tail = writer.finish();
    auto xref = tail.substr(tail.find("xref\n"));
    EXPECT_EQ(xref.substr(0, xref.find("trailer")),
              "xref\n5 3\n" + lineFor(writer.newObjects()[1].offset) + lineFor(writer.newObjects()[3].offset) +
                  lineFor(writer.newObjects()[2].offset) + "9 1\n" + lineFor(writer.newObjects()[0].offset));

    auto empty = writerOver(pdf);
    auto emptyTail = empty.finish();
    EXPECT_EQ(emptyTail.substr(0, 14), "\nxref\ntrailer\n");
    EXPECT_NO_THROW(PDFObjectReader::open(pdf.withTable() + emptyTail));

    auto large = writerOver(pdf);
    large.appendObject(PDFObject::null(), 4, 65536);
    EXPECT_EQ(writerErrorOf([&] { large.finish(); }), "tooLarge");
}

TEST(PDFIncrementalWriterTests, NextNumberStartsAboveEveryExistingObject) {
    auto pdf = HandMadePDF::pages(1);
    pdf.add(30, "null");
    pdf.trailerEntries = "/Root 1 0 R";
    auto file = pdf.withTable();
    auto smallSize = file;
    smallSize.replace(smallSize.find("/Size 31"), 8, "/Size 10");
    EXPECT_EQ(PDFIncrementalWriter(PDFObjectReader::open(smallSize)).nextNumber, 31);
    auto noSize = file;
    noSize.replace(noSize.find("/Size 31"), 8, "/Sise 31");
    EXPECT_EQ(PDFIncrementalWriter(PDFObjectReader::open(noSize)).nextNumber, 31);
    auto largeSize = file;
    largeSize.replace(largeSize.find("/Size 31"), 8, "/Size 99");
    EXPECT_EQ(PDFIncrementalWriter(PDFObjectReader::open(largeSize)).nextNumber, 99);
    // The tail starts on a new line even when the file does not end with one.
    auto noLineEnd = file.substr(0, file.size() - 1);
    auto writer = PDFIncrementalWriter(PDFObjectReader::open(noLineEnd));
    writer.appendObject(PDFObject::integer(7), writer.takeNextNumber(), 0);
    auto reopened = PDFObjectReader::open(noLineEnd + writer.finish());
    EXPECT_EQ(reopened.resolveObject(31).object.intValue(), 7);
}

TEST(PDFIncrementalWriterTests, PageAnnotationsKeepOthersFirstAndLinksLast) {
    auto pdf = HandMadePDF::pages(2);
    pdf.objects[2].second = "<< /Type /Page /Parent 2 0 R /Annots [6 0 R 7 0 R 8 0 R << /Subtype /Link >> 9 0 R] >>";
    pdf.objects[3].second = "<< /Type /Page /Parent 2 0 R /Annots 10 0 R >>";
    pdf.add(6, "<< /Subtype /Link >>");
    pdf.add(7, "<< /Subtype /Text >>");
    pdf.add(8, "<< /Subtype /Highlight >>");
    pdf.add(9, "<< /Subtype /Square >>");
    pdf.add(10, "[7 0 R]");
    pdf.add(11, "<< /Type /Page /Parent 2 0 R /Annots 12 0 R >>");
    pdf.add(12, "13 0 R");
    pdf.add(14, "<< /Type /Page /Parent 2 0 R /Annots 5 >>");
    pdf.add(15, "<< /Type /Page /A 1 /A 2 >>");
    pdf.add(16, "[]");
    auto writer = writerOver(pdf);
    writer.updatePageAnnots({20, 21}, {8}, 3);
    writer.updatePageAnnots({22}, {}, 4);

    std::string tail = writer.tail();
    EXPECT_NE(tail.find("3 0 obj\n<< /Type /Page /Parent 2 0 R /Annots [7 0 R 9 0 R 20 0 R 21 0 R 6 0 R << /Subtype /Link >>] >>"),
              std::string::npos);
    EXPECT_NE(tail.find("4 0 obj\n<< /Type /Page /Parent 2 0 R /Annots [7 0 R 22 0 R] >>"), std::string::npos);

    EXPECT_EQ(writerErrorOf([&] { writer.updatePageAnnots({}, {}, 3); }), "page 3 written twice");
    EXPECT_EQ(writerErrorOf([&] { writer.updatePageAnnots({}, {}, 14); }), "page 14 /Annots is not an array");
    EXPECT_EQ(writerErrorOf([&] { writer.updatePageAnnots({}, {}, 15); }), "page 15 has a key twice");
    EXPECT_EQ(writerErrorOf([&] { writer.updatePageAnnots({}, {}, 16); }), "page 16 is not a dictionary");
    try {
        writer.updatePageAnnots({}, {}, 11);
        ADD_FAILURE();
    } catch (const PDFObjectReaderError& error) {
        EXPECT_EQ(error, PDFObjectReaderError::malformed("reference to a reference"));
    }
    // Failed rewrites appended nothing.
    EXPECT_EQ(writer.tail(), tail);

    auto bare = writerOver(HandMadePDF::pages(1));
    bare.updatePageAnnots({9}, {}, 3);
    EXPECT_NE(bare.tail().find("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [9 0 R] >>"), std::string::npos);
}

TEST(PDFIncrementalWriterTests, RaisingTheVersion) {
    auto rewritesCatalog = [](const std::string& header, const std::string& catalogExtra) {
        auto pdf = HandMadePDF::pages(1);
        pdf.header = header;
        pdf.objects[0].second = "<< /Type /Catalog /Pages 2 0 R" + catalogExtra + " >>";
        auto writer = writerOver(pdf);
        writer.raiseVersion(1, 4);
        return writer.tail();
    };
    EXPECT_EQ(rewritesCatalog("%PDF-1.7\n", ""), "\n");
    EXPECT_EQ(rewritesCatalog("%PDF-1.3\n", " /Version /1.5"), "\n");
    EXPECT_EQ(rewritesCatalog("%PDF-1.3\n", ""), "\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Version /1.4 >>\nendobj\n");
    EXPECT_EQ(rewritesCatalog("%PDF-1.3\n", " /Version /1.2"),
              "\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Version /1.4 >>\nendobj\n");

    auto pdf = HandMadePDF::pages(1);
    pdf.header = "%PDF-1.3\n";
    auto writer = writerOver(pdf);
    writer.raiseVersion(1, 4);
    EXPECT_EQ(writerErrorOf([&] { writer.raiseVersion(1, 5); }), "catalog 1 written twice");
    pdf.objects[0].second = "<< /Type /Catalog /Pages 2 0 R /Pages 2 0 R >>";
    auto duplicate = writerOver(pdf);
    EXPECT_EQ(writerErrorOf([&] { duplicate.raiseVersion(1, 4); }), "catalog 1 cannot be written back");
}

TEST(PDFIncrementalWriterTests, ExportSourcesAreKeptInTheInfoDictionary) {
    auto exportWith = [](const std::string& file, const std::vector<std::string>& sources) {
        std::string current = file;
        for (const auto& source : sources) {
            PDFIncrementalWriter writer(PDFObjectReader::open(current));
            EXPECT_TRUE(writer.writeExportSources(source));
            current += writer.finish();
        }
        return current;
    };
    // No Info dictionary: a new one takes the next number and the trailer refers to it.
    auto pdf = HandMadePDF::pages(1);
    auto file = pdf.withTable();
    PDFIncrementalWriter first(PDFObjectReader::open(file));
    first.writeExportSources("abc");
    auto tail = first.finish();
    EXPECT_NE(tail.find("\n4 0 obj\n<< /QuillarExportSources [<616263>] >>\nendobj\n"), std::string::npos);
    EXPECT_NE(tail.find("/Root 1 0 R /Info 4 0 R /Prev"), std::string::npos);

    auto twice = exportWith(file, {"abc", "d\u00E9f", "\u65E5\u672C", "abc"});
    EXPECT_EQ(PDFObjectReader::open(twice).exportSources(), (std::vector<std::string>{"d\u00E9f", "\u65E5\u672C", "abc"}));

    std::vector<std::string> many;
    for (int i = 0; i < 17; ++i) many.push_back("source" + std::to_string(i));
    auto full = PDFObjectReader::open(exportWith(file, many)).exportSources();
    ASSERT_EQ(full.size(), 16u);
    EXPECT_EQ(full.front(), "source1");
    EXPECT_EQ(full.back(), "source16");

    // An Info dictionary written into the trailer is read but not rewritten.
    pdf.trailerEntries = "/Root 1 0 R /Info << /QuillarExportSources [(x) 5 (y)] >>";
    auto direct = pdf.withTable();
    EXPECT_EQ(PDFObjectReader::open(direct).exportSources(), (std::vector<std::string>{"x", "y"}));
    PDFIncrementalWriter directWriter(PDFObjectReader::open(direct));
    EXPECT_FALSE(directWriter.writeExportSources("abc"));
    EXPECT_EQ(directWriter.tail(), "\n");

    // An existing Info object is rewritten under its own number, its other entries kept.
    pdf.trailerEntries = "/Root 1 0 R /Info 9 0 R";
    pdf.add(9, "<< /Title (Paper) /QuillarExportSources (not a list) >>");
    PDFIncrementalWriter existing(PDFObjectReader::open(pdf.withTable()));
    EXPECT_TRUE(existing.writeExportSources("abc"));
    EXPECT_EQ(existing.tail(), "\n9 0 obj\n<< /Title <5061706572> /QuillarExportSources [<616263>] >>\nendobj\n");
    EXPECT_FALSE(existing.writeExportSources("def"));

    // A file whose Info cannot be resolved has no sources.
    pdf.objects.back().second = "<< /Title (Paper) ";
    EXPECT_TRUE(PDFObjectReader::open(pdf.withTable()).exportSources().empty());
}

TEST(PDFIncrementalWriterTests, StreamBasedFilesGetAStreamBasedUpdate) {
    auto file = HandMadePDF::pages(1).withXrefStream(4);
    PDFIncrementalWriter writer(PDFObjectReader::open(file));
    EXPECT_EQ(writer.nextNumber, 5);
    writer.appendStreamObject("q Q", dictionaryOf("<< /Type /XObject /Length 99 >>"), writer.takeNextNumber());
    writer.updatePageAnnots({}, {}, 3);
    writer.writeExportSources("abc");
    auto tail = writer.finish();
    EXPECT_NE(tail.find("5 0 obj\n<< /Type /XObject /Length 3 >>\nstream\nq Q\nendstream\nendobj\n"), std::string::npos);
    EXPECT_NE(tail.find("7 0 obj\n<< /Type /XRef /Size 8 /W [1 4 2] /Index [3 1 5 3] /Root 1 0 R /Info 6 0 R /Prev "),
              std::string::npos);

    auto reader = PDFObjectReader::open(file + tail);
    EXPECT_TRUE(reader.newestSectionIsStream());
    EXPECT_EQ(reader.entries().at(7), PDFObjectReader::Entry::atOffset(writer.base() + static_cast<std::int64_t>(tail.rfind("7 0 obj")), 0));
    EXPECT_EQ(reader.exportSources(), (std::vector<std::string>{"abc"}));
    EXPECT_EQ(reader.pageReferences(), (std::vector<std::int64_t>{3}));
}

TEST(PDFIncrementalWriterTests, ValuesBuiltByCallersCannotBecomeSyntax) {
    auto written = [](const PDFObject& object) {
        std::string text;
        PDFIncrementalWriter::serialize(object, text);
        return text;
    };
    PDFDictionary dictionary;
    dictionary.set("Contents", PDFObject::string(") /JS (x"));
    dictionary.set("A B", PDFObject::name("N/JS"));
    EXPECT_EQ(written(PDFObject::dictionary(dictionary)), "<< /Contents <29202F4A53202878> /A#20B /N#2FJS >>");
    // Names read from a file come back byte for byte, escapes included.
    EXPECT_EQ(written(PDFObject::name("A#20B")), "/A#20B");

    EXPECT_EQ(written(PDFObject::real(0.25)), "0.25");
    EXPECT_EQ(written(PDFObject::real(-620.5)), "-620.5");
    EXPECT_EQ(written(PDFObject::real(1e-7)), "0.0000001");
    EXPECT_THROW(PDFObject::real(std::nan("")), std::invalid_argument);
    EXPECT_THROW(PDFObject::real("1 0 R"), std::invalid_argument);
    EXPECT_THROW(PDFObject::real("1e5"), std::invalid_argument);
}
