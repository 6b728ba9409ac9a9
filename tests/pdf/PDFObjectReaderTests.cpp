#include <gtest/gtest.h>

#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "tests/pdf/PDFReaderTestFiles.h"

using namespace quillar;
using quillar::test::errorOf;
using quillar::test::HandMadePDF;
using quillar::test::streamBody;
using E = PDFObjectReaderError;
using Entry = PDFObjectReader::Entry;

namespace {

PDFObjectReaderError openError(const std::string& file) {
    try {
        PDFObjectReader::open(file);
    } catch (const PDFObjectReaderError& error) {
        return error;
    }
    return E::malformed("no error");
}

// Replaces the first occurrence of `from`; offsets before it stay valid.
std::string patched(std::string file, const std::string& from, const std::string& to) {
    auto at = file.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return file.replace(at, from.size(), to);
}

// Appends an update section: the objects, a classic table listing them (plus `extraLines`) and a trailer with /Prev.
std::string withUpdate(const std::string& file, const std::vector<std::pair<std::int64_t, std::string>>& objects,
                       const std::string& freeSubsections = "") {
    auto previous = file.substr(file.rfind("startxref") + 10);
    previous = previous.substr(0, previous.find('\n'));
    std::string update = file;
    std::string table;
    for (const auto& [number, body] : objects) {
        char line[40];
        std::snprintf(line, sizeof line, "%lld 1\n%010zu 00000 n \n", static_cast<long long>(number), update.size());
        table += line;
        update += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    auto xref = update.size();
    update += "xref\n" + table + freeSubsections + "trailer\n<< /Size 50 /Root 1 0 R /Prev " + previous +
              " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return update;
}

}  // namespace

TEST(PDFObjectReaderTests, OpensAClassicFile) {
    const auto file = HandMadePDF::pages(3).withTable();
    auto reader = PDFObjectReader::open(file);
    EXPECT_EQ(reader.headerVersion(), (PDFVersion{1, 7}));
    EXPECT_FALSE(reader.newestSectionIsStream());
    EXPECT_EQ(reader.lastStartXref(), static_cast<std::int64_t>(file.find("xref\n0 ")));
    EXPECT_EQ(reader.highestObjectNumber(), 5);
    EXPECT_EQ(reader.entries().at(0), Entry::freeEntry());
    EXPECT_EQ(reader.entries().at(1), Entry::atOffset(static_cast<std::int64_t>(file.find("1 0 obj")), 0));
    EXPECT_EQ(reader.pageReferences(), (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(reader.catalogVersion(), (PDFVersion{1, 7}));
}

TEST(PDFObjectReaderTests, HeaderVersion) {
    auto versionOf = [](const std::string& header) {
        auto pdf = HandMadePDF::pages(1);
        pdf.header = header;
        return PDFObjectReader::open(pdf.withTable()).headerVersion();
    };
    EXPECT_EQ(versionOf("%PDF-2.0\n"), (PDFVersion{2, 0}));
    EXPECT_EQ(versionOf("%PDF-1.123\n"), (PDFVersion{1, 12}));
    EXPECT_EQ(versionOf(std::string(1000, ' ') + "%PDF-1.4\n"), (PDFVersion{1, 4}));
    for (const std::string& header : {std::string(1024, ' ') + "%PDF-1.4\n", std::string("%PDF-1.x\n"),
                                     std::string("%PDF-1.x %PDF-1.4\n"), std::string("%!PS\n")}) {
        auto pdf = HandMadePDF::pages(1);
        pdf.header = header;
        EXPECT_EQ(openError(pdf.withTable()), E::malformed("no %PDF- header"));
    }
}

TEST(PDFObjectReaderTests, FindsTheLastStartxrefWithinTheLast2048Bytes) {
    const auto file = HandMadePDF::pages(1).withTable();
    const auto keyword = file.rfind("startxref");
    const auto fromEnd = file.size() - keyword;
    EXPECT_NO_THROW(PDFObjectReader::open(file + std::string(2048 - fromEnd, ' ')));
    EXPECT_EQ(openError(file + std::string(2049 - fromEnd, ' ')), E::malformed("no startxref"));
    // The later of two keywords wins: here it points into the header.
    EXPECT_EQ(openError(file + "startxref\n3\n%%EOF\n"), E::malformed("no object at its offset"));
    const auto prefix = file.substr(0, keyword);
    for (const std::string value : {"0", "-5", "x", "9223372036854775807", "99999999999999999999"}) {
        EXPECT_EQ(openError(prefix + "startxref\n" + value + "\n%%EOF\n"), E::malformed("startxref value")) << value;
    }
    // A value equal to the file length.
    const auto length = prefix.size() + 100;
    std::string end = "startxref\n" + std::to_string(length) + "\n%%EOF\n";
    end += std::string(length - prefix.size() - end.size(), ' ');
    EXPECT_EQ(openError(prefix + end), E::malformed("startxref value"));
    EXPECT_EQ(openError("%PDF-1.4\n"), E::malformed("no startxref"));
}

TEST(PDFObjectReaderTests, ChainFailures) {
    const auto file = HandMadePDF::pages(1).withTable();
    const auto xref = file.find("xref\n0 ");
    // /Prev pointing at the section itself.
    auto loop = patched(file, "/Root 1 0 R >>", "/Root 1 0 R /Prev " + std::to_string(xref) + " >>");
    loop = loop.substr(0, loop.rfind("startxref")) + "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    EXPECT_EQ(openError(loop), E::malformed("cross-reference chain"));

    std::string chain = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    std::size_t last = 0;
    for (int i = 0; i < 4097; ++i) {
        auto here = chain.size();
        chain += "xref\ntrailer\n<< /Root 1 0 R" + (i ? " /Prev " + std::to_string(last) : std::string()) + " >>\n";
        last = here;
    }
    chain += "startxref\n" + std::to_string(last) + "\n%%EOF\n";
    EXPECT_EQ(openError(chain), E::unsupported("cross-reference chain too long"));

    const std::vector<std::pair<std::string, E>> trailers = {
        {"/Root 1 0 R /Prev (x)", E::malformed("/Prev")},
        {"/Root 1 0 R /Prev -1", E::malformed("cross-reference chain")},
        {"/Root 1 0 R /Prev 99999", E::malformed("cross-reference chain")},
        {"/Root 1 0 R /XRefStm 1.0", E::malformed("/XRefStm")},
        {"/Root 1 0 R /Encrypt null", E::encrypted()},
        {"/Root << /Type /Catalog >>", E::malformed("no /Root")},
        {"/Info 1 0 R", E::malformed("no /Root")},
    };
    for (const auto& [entries, error] : trailers) {
        auto pdf = HandMadePDF::pages(1);
        pdf.trailerEntries = entries;
        EXPECT_EQ(openError(pdf.withTable()), error) << entries;
    }
    auto pdf = HandMadePDF::pages(1);
    pdf.trailerEntries = "/Root 1 0 R";
    EXPECT_EQ(openError(patched(pdf.withTable(), "/Size 4 ", "/Size -4")), E::malformed("/Size"));
}

TEST(PDFObjectReaderTests, TableSyntax) {
    const auto file = HandMadePDF::pages(1).withTable();
    EXPECT_EQ(openError(patched(file, "00000 n \n", "00000 nn\n")), E::malformed("cross-reference entry kind"));
    EXPECT_EQ(openError(patched(file, "00000 n \n", "00000 x \n")), E::malformed("cross-reference entry kind"));
    EXPECT_EQ(openError(patched(file, "xref\n0 4", "xref\nA 4")), E::malformed("cross-reference subsection"));
    EXPECT_EQ(openError(patched(file, "xref\n0 4", "xref\n0 -")), E::malformed("cross-reference count"));
    EXPECT_EQ(openError(patched(file, "trailer\n<<", "trailer\n[]")), E::malformed("trailer"));
    // Fields separated by single spaces or CR LF read like the standard layout.
    std::string loose = file;
    for (std::size_t at = 0; (at = loose.find(" n \n", at)) != std::string::npos;) loose.replace(at, 4, " n\r\n"), at += 4;
    auto a = PDFObjectReader::open(file);
    auto b = PDFObjectReader::open(loose);
    EXPECT_EQ(a.entries(), b.entries());
}

// Numbers read from the file near or beyond the 64-bit range end in the reader's own errors, never in a
// wrapped sum or an out-of-range read.
TEST(PDFObjectReaderTests, HostileNumbersGiveTheirErrors) {
    const auto file = HandMadePDF::pages(1).withTable();
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", file.find("3 0 obj"));
    auto farAway = PDFObjectReader::open(patched(file, line, "9223372036854775807 00000 n \n"));
    EXPECT_EQ(errorOf([&] { farAway.pageReferences(); }), E::malformed("offset out of range"));
    EXPECT_EQ(openError(patched(file, line, "99999999999999999999 0 n \n")), E::malformed("cross-reference entry"));
    EXPECT_EQ(openError(patched(file, "xref\n0 4", "xref\n49999999 4")), E::malformed("object number"));
    EXPECT_EQ(openError(patched(file, "/Root 1 0 R >>", "/Root 1 0 R /Prev 9223372036854775807 >>")),
              E::malformed("cross-reference chain"));

    // Eight-byte fields of a cross-reference stream: a set top bit gives a negative offset, refused on use.
    auto streamFile = [&](const std::string& index, std::int64_t lastOffset) {
        std::string rows;
        for (auto offset : {static_cast<std::int64_t>(file.find("1 0 obj")),
                            static_cast<std::int64_t>(file.find("2 0 obj")), lastOffset}) {
            rows += '\x01';
            for (int shift = 56; shift >= 0; shift -= 8) rows += static_cast<char>((offset >> shift) & 0xFF);
        }
        std::string result = file.substr(0, file.find("xref\n"));
        const auto xref = result.size();
        result += "6 0 obj\n" + streamBody("/Type /XRef /Size 7 /W [1 8 0] /Index " + index + " /Root 1 0 R", rows) +
                  "\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return result;
    };
    auto negative = PDFObjectReader::open(streamFile("[1 3]", -1));
    EXPECT_EQ(negative.entries().at(3), Entry::atOffset(-1, 0));
    EXPECT_EQ(errorOf([&] { negative.resolveObject(3); }), E::malformed("offset out of range"));
    const auto page = static_cast<std::int64_t>(file.find("3 0 obj"));
    EXPECT_NO_THROW(PDFObjectReader::open(streamFile("[1 3]", page)).pageReferences());
    EXPECT_EQ(openError(streamFile("[49999999 3]", page)), E::malformed("object number"));
    EXPECT_EQ(openError(streamFile("[1 3 9223372036854775807 1]", page)), E::malformed("/Index"));
}

TEST(PDFObjectReaderTests, NewestRevisionWins) {
    const auto base = HandMadePDF::pages(2).withTable();
    // Object 4 (page 2) rewritten; object 3 freed in the update.
    auto updated = withUpdate(base, {{4, "<< /Type /Page /Rotate 90 >>"}}, "3 1\n0000000000 00001 f \n");
    auto reader = PDFObjectReader::open(updated);
    EXPECT_EQ(reader.entries().at(3), Entry::freeEntry());
    EXPECT_TRUE(reader.resolveObject(3).object.isNull());
    EXPECT_EQ(reader.resolveObject(4).object.dictionaryValue()->lookup("Rotate")->intValue(), 90);
    EXPECT_EQ(reader.lastStartXref(), static_cast<std::int64_t>(updated.rfind("\nxref\n") + 1));
    // Free in the older section, in use in the newer one.
    auto revived = withUpdate(updated, {{3, "<< /Type /Page /Rotate 180 >>"}});
    EXPECT_EQ(PDFObjectReader::open(revived).resolveObject(3).object.dictionaryValue()->lookup("Rotate")->intValue(), 180);
    EXPECT_EQ(PDFObjectReader::open(revived).pageReferences(), (std::vector<std::int64_t>{3, 4}));
}

TEST(PDFObjectReaderTests, HybridFilePrecedence) {
    // Objects 6 and 7 are only in the /XRefStm stream (7 is marked free in the table); 3 is in both.
    auto pdf = HandMadePDF::pages(1);
    std::string file = pdf.header;
    std::map<std::int64_t, std::size_t> at;
    for (auto [number, body] : std::vector<std::pair<std::int64_t, std::string>>{
             {1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [3 0 R] >>"},
             {3, "<< /Type /Page /Rotate 90 >>"}, {6, "(six)"}, {7, "(seven)"}}) {
        at[number] = file.size();
        file += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    std::string rows;
    auto row = [&](std::int64_t offset) {
        rows += '\x01';
        for (int shift = 24; shift >= 0; shift -= 8) rows += static_cast<char>((offset >> shift) & 0xFF);
    };
    row(static_cast<std::int64_t>(at[1]));  // object 3 points at the catalog here: the table must win
    row(static_cast<std::int64_t>(at[6]));
    row(static_cast<std::int64_t>(at[7]));
    const auto streamOffset = file.size();
    file += "8 0 obj\n" + streamBody("/Type /XRef /Size 9 /W [1 4 0] /Index [3 1 6 2]", rows) + "\nendobj\n";
    const auto xref = file.size();
    char line[32];
    file += "xref\n0 4\n0000000000 65535 f \n";
    for (int n = 1; n <= 3; ++n) std::snprintf(line, sizeof line, "%010zu 00000 n \n", at[n]), file += line;
    file += "7 1\n0000000000 00001 f \n";
    file += "trailer\n<< /Size 9 /Root 1 0 R /XRefStm " + std::to_string(streamOffset) + " >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    auto reader = PDFObjectReader::open(file);
    EXPECT_FALSE(reader.newestSectionIsStream());
    EXPECT_EQ(reader.trailer().lookup("XRefStm")->intValue(), static_cast<std::int64_t>(streamOffset));
    EXPECT_EQ(reader.entries().at(3), Entry::atOffset(static_cast<std::int64_t>(at[3]), 0));
    EXPECT_EQ(*reader.resolveObject(6).object.stringBytes(), "six");
    EXPECT_EQ(*reader.resolveObject(7).object.stringBytes(), "seven");
    EXPECT_EQ(reader.pageReferences(), (std::vector<std::int64_t>{3}));
}

TEST(PDFObjectReaderTests, CrossReferenceStreams) {
    const auto file = HandMadePDF::pages(2).withXrefStream(6);
    auto reader = PDFObjectReader::open(file);
    EXPECT_TRUE(reader.newestSectionIsStream());
    EXPECT_TRUE(reader.trailer().lookup("Type")->isName("XRef"));
    EXPECT_EQ(reader.pageReferences(), (std::vector<std::int64_t>{3, 4}));

    EXPECT_EQ(openError(patched(file, "/W [1 4 1]", "/W [1 4]  ")), E::malformed("/W"));
    EXPECT_EQ(openError(patched(file, "/W [1 4 1]", "/W [0 0 0]")), E::malformed("/W"));
    EXPECT_EQ(openError(patched(file, "/W [1 4 1]", "/W [1 9 1]")), E::malformed("/W"));
    EXPECT_EQ(openError(patched(file, "/W [1 4 1]", "/W [1 4 1] /Index [0 7 1]")), E::malformed("/Index"));
    EXPECT_EQ(openError(patched(file, "/Type /XRef", "/Type /XRRf")), E::malformed("not a cross-reference stream"));
    EXPECT_EQ(openError(patched(file, "/Size 7", "/Size (x)")), E::malformed("/Size"));

    // /W [0 2 0]: every record is type 1 with generation 0; records cut short end reading quietly.
    std::string rows;
    for (auto offset : {0ul, file.find("1 0 obj"), file.find("2 0 obj"), file.find("3 0 obj")}) {
        rows += static_cast<char>(offset >> 8);
        rows += static_cast<char>(offset & 0xFF);
    }
    rows += '\x01';  // half a record
    std::string stream = file.substr(0, file.find("6 0 obj"));
    const auto xref = stream.size();
    stream += "6 0 obj\n" + streamBody("/Type /XRef /Size 99 /W [0 2 0] /Root 1 0 R", rows) + "\nendobj\nstartxref\n" +
              std::to_string(xref) + "\n%%EOF\n";
    auto short_ = PDFObjectReader::open(stream);
    EXPECT_EQ(short_.entries().size(), 4u);
    EXPECT_EQ(short_.entries().at(0), Entry::atOffset(0, 0));
    EXPECT_EQ(short_.entries().at(3), Entry::atOffset(static_cast<std::int64_t>(file.find("3 0 obj")), 0));
}

TEST(PDFObjectReaderTests, StreamDataRange) {
    // A file whose object 6 is a stream with a /Length one byte short, and one with a correct /Length.
    for (const auto& [length, expected] : std::vector<std::pair<std::string, std::string>>{
             {"5", "hello"}, {"4", "hello\n"}, {"-1", "hello\n"}, {"9223372036854775807", "hello\n"},
             {"7 0 R", "hello"}, {"8 0 R", "hello\n"}}) {
        auto pdf = HandMadePDF::pages(1);
        pdf.add(6, "<< /Length " + length + " >>\nstream\nhello\nendstream");
        pdf.add(7, "5");
        pdf.add(8, "(x)");
        const auto file = pdf.withTable();
        auto fileReader = PDFObjectReader::open(file);
        auto header = fileReader.objectHeader(static_cast<std::int64_t>(file.find("6 0 obj")));
        std::size_t position = header.afterKeyword;
        auto dictionary = *fileReader.bytes().parseObject(position).dictionaryValue();
        auto r = fileReader.streamRange(dictionary, position);
        EXPECT_EQ(file.substr(r.start, r.end - r.start), expected) << length;
    }
}
