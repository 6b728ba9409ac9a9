#include <gtest/gtest.h>

#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "tests/pdf/PDFReaderTestFiles.h"

using namespace quillar;
using quillar::test::deflated;
using quillar::test::errorOf;
using quillar::test::HandMadePDF;
using quillar::test::streamBody;
using E = PDFObjectReaderError;

namespace {

// Pages 3 and 4 live in object stream 10, whose table is given; 11 is the cross-reference stream.
// `counts` replaces the stream's /N and /First when given.
HandMadePDF withObjectStream(const std::string& table, const std::string& objects, const std::string& counts = "",
                             std::int64_t indexOfPage4 = 1) {
    HandMadePDF pdf;
    pdf.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>");
    const std::string data = table + objects;
    const auto nAndFirst = counts.empty() ? "/N 2 /First " + std::to_string(table.size()) : counts;
    pdf.add(10, streamBody("/Type /ObjStm " + nAndFirst + " /Filter /FlateDecode", deflated(data)));
    pdf.compressed = {{3, 10, 0}, {4, 10, indexOfPage4}};
    return pdf;
}

}  // namespace

TEST(PDFObjectReaderResolutionTests, ObjectsAtOffsets) {
    auto pdf = HandMadePDF::pages(1);
    pdf.add(5, "6 0 R");
    pdf.add(8, "(eight)");
    auto file = pdf.withTable();
    auto reader = PDFObjectReader::open(file);
    EXPECT_TRUE(reader.resolveObject(99).object.isNull());
    EXPECT_TRUE(reader.resolveObject(6).object.isNull());  // free entry
    EXPECT_EQ(reader.resolveObject(5).object.referenceValue()->number, 6);  // not followed
    EXPECT_EQ(*reader.resolveObject(8).object.stringBytes(), "eight");

    // The table says generation 0, the header says 1.
    auto shifted = file;
    shifted.replace(shifted.find("8 0 obj"), 7, "8 1 obj");
    auto shiftedReader = PDFObjectReader::open(shifted);
    EXPECT_EQ(errorOf([&] { shiftedReader.resolveObject(8); }), E::malformed("object 8 is not at its offset"));
    EXPECT_EQ(errorOf([&] { shiftedReader.objectHeader(-1); }), E::malformed("offset out of range"));
}

TEST(PDFObjectReaderResolutionTests, ObjectStreams) {
    auto reader = PDFObjectReader::open(
        withObjectStream("3 0 4 40 ", "<< /Type /Page /Rotate 90 >>            << /Type /Page /Rotate 180 >>")
            .withXrefStream(11));
    EXPECT_EQ(reader.pageReferences(), (std::vector<std::int64_t>{3, 4}));
    auto inflated = reader.inflatedSoFar();
    auto page4 = reader.resolveObject(4);
    EXPECT_EQ(page4.generation, 0);
    EXPECT_EQ(page4.object.dictionaryValue()->lookup("Rotate")->intValue(), 180);
    EXPECT_EQ(reader.inflatedSoFar(), inflated);  // decoded once

    // A wrong index still finds the number elsewhere in the table.
    auto wrongIndex = PDFObjectReader::open(
        withObjectStream("3 0 4 40 ", "<< /Type /Page /Rotate 90 >>            << /Type /Page /Rotate 180 >>", "", 7)
            .withXrefStream(11));
    EXPECT_EQ(wrongIndex.resolveObject(4).object.dictionaryValue()->lookup("Rotate")->intValue(), 180);

    const std::vector<std::tuple<std::string, std::string, E>> broken = {
        {"3 0 5 1 ", "", E::malformed("object 4 is not in its object stream")},
        {"3 0 4 1000 ", "", E::malformed("object stream table")},
        {"3 0 4 -1 ", "", E::malformed("object stream table")},
        {"3 0 4 9223372036854775807 ", "", E::malformed("object stream table")},
        {"3 0 x 40 ", "", E::malformed("object stream table")},
        {"3 0 4 1 ", "/N 1000001 /First 8", E::malformed("object stream /N /First")},
        {"3 0 4 1 ", "/N -1 /First 8", E::malformed("object stream /N /First")},
        {"3 0 4 1 ", "/N 2 /First 100000", E::malformed("object stream /N /First")},
        {"3 0 4 1 ", "/N 2", E::malformed("object stream /N /First")},
        {"3 0 4 1 ", "/N 2 /First 9223372036854775807", E::malformed("object stream /N /First")},
    };
    for (const auto& [table, counts, error] : broken) {
        auto readerOfBroken = PDFObjectReader::open(withObjectStream(table, "<< /Type /Page >> ", counts).withXrefStream(11));
        EXPECT_EQ(errorOf([&] { readerOfBroken.resolveObject(4); }), error) << table << counts;
    }

    // A table offset equal to decoded length - /First.
    const std::string objects = "<< /Type /Page >>";
    auto atEnd = PDFObjectReader::open(
        withObjectStream("3 0 4 " + std::to_string(objects.size()) + " ", objects).withXrefStream(11));
    EXPECT_EQ(errorOf([&] { atEnd.resolveObject(3); }), E::malformed("object stream table"));

    // An object stream that is itself compressed, or missing.
    auto pdf = withObjectStream("3 0 4 40 ", "");
    pdf.compressed.emplace_back(10, 12, 0);
    pdf.objects.pop_back();
    auto noStream = PDFObjectReader::open(pdf.withXrefStream(11));
    EXPECT_EQ(errorOf([&] { noStream.resolveObject(3); }), E::malformed("object stream 10"));
}

TEST(PDFObjectReaderResolutionTests, PageTreeWalk) {
    auto pagesOf = [](const std::vector<std::pair<std::int64_t, std::string>>& nodes) {
        HandMadePDF pdf;
        pdf.add(1, "<< /Type /Catalog /Pages 2 0 R >>");
        for (const auto& [number, body] : nodes) pdf.add(number, body);
        auto reader = PDFObjectReader::open(pdf.withTable());
        return reader.pageReferences();
    };
    // Nested nodes in document order; a node without /Type or /Kids is a page; /Kids through a reference.
    EXPECT_EQ(pagesOf({{2, "<< /Type /Pages /Kids [3 0 R 6 0 R 4 0 R] >>"},
                       {3, "<< /Type /Pages /Kids 5 0 R >>"},
                       {5, "[7 0 R 8 0 R]"},
                       {7, "<< /Type /Page /Kids [9 0 R] >>"},
                       {8, "<< >>"},
                       {6, "<< /Type /Pages /Kids [] >>"},
                       {4, "<< /Type /Page >>"}}),
              (std::vector<std::int64_t>{7, 8, 4}));

    const std::vector<std::pair<std::vector<std::pair<std::int64_t, std::string>>, E>> broken = {
        {{{2, "<< /Type /Pages /Kids [3 0 R 3 0 R] >>"}, {3, "<< /Type /Page >>"}}, E::malformed("page tree revisits 3")},
        {{{2, "<< /Type /Pages /Kids [3 0 R] >>"}, {3, "<< /Type /Pages /Kids [2 0 R] >>"}},
         E::malformed("page tree revisits 2")},
        {{{2, "<< /Type /Pages >>"}}, E::malformed("/Pages node without /Kids")},
        {{{2, "<< /Type /Pages /Kids [3] >>"}}, E::malformed("page tree kid is not a reference")},
        {{{2, "<< /Type /Pages /Kids [3 0 R] >>"}, {3, "[]"}}, E::malformed("page tree node 3 is not a dictionary")},
        {{{2, "<< /Type /Pages /Kids 3 0 R >>"}, {3, "4 0 R"}}, E::malformed("reference to a reference")},
    };
    for (const auto& [nodes, error] : broken) {
        EXPECT_EQ(errorOf([&] { pagesOf(nodes); }), error) << error.message();
    }

    auto catalogAsReference = HandMadePDF::pages(1);
    catalogAsReference.objects[0].second = "6 0 R";
    catalogAsReference.add(6, "<< /Type /Catalog /Pages 2 0 R >>");
    auto reader = PDFObjectReader::open(catalogAsReference.withTable());
    EXPECT_EQ(errorOf([&] { reader.pageReferences(); }), E::malformed("reference to a reference"));
    auto noPages = HandMadePDF::pages(1);
    noPages.objects[0].second = "<< /Type /Catalog /Pages << >> >>";
    auto noPagesReader = PDFObjectReader::open(noPages.withTable());
    EXPECT_EQ(errorOf([&] { noPagesReader.pageReferences(); }), E::malformed("/Pages"));
}

TEST(PDFObjectReaderResolutionTests, CatalogVersion) {
    auto versionOf = [](const std::string& header, const std::string& versionEntry) {
        auto pdf = HandMadePDF::pages(1);
        pdf.header = header;
        pdf.objects[0].second = "<< /Type /Catalog /Pages 2 0 R " + versionEntry + " >>";
        return PDFObjectReader::open(pdf.withTable()).catalogVersion();
    };
    EXPECT_EQ(versionOf("%PDF-1.7\n", "/Version /1.4"), (PDFVersion{1, 7}));
    EXPECT_EQ(versionOf("%PDF-1.7\n", "/Version /2.0"), (PDFVersion{2, 0}));
    EXPECT_EQ(versionOf("%PDF-1.7\n", "/Version (2.0)"), (PDFVersion{1, 7}));
    EXPECT_EQ(versionOf("%PDF-1.3\n", "/Version /1.7.1"), (PDFVersion{1, 3}));
    EXPECT_EQ(versionOf("%PDF-1.3\n", "/Version /1.10"), (PDFVersion{1, 10}));
}
