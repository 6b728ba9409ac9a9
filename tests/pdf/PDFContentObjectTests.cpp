// Reading objects through the content parser.
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "tests/support/TestPDFWriter.h"

#include <gtest/gtest.h>

using namespace quillar;
using namespace quillar::test;

TEST(PDFContentObject, ListsDictionaryKeys) {
    TestPDFWriter writer;
    int stream = writer.addStream("/Zeta 1 /Alpha 2", "data");
    writer.addPage({.extraEntries = "/Probe << /B 1 /A#20B 2 /Gone null /S " + TestPDFWriter::ref(stream) +
                                    " >> /List [1 2]"});
    auto document = platform::PDFContentDocument::fromBytes(writer.bytes());
    auto page = document.page(0).dictionary();
    auto probe = page.value("Probe");
    // Sorted, slash taken off, escapes decoded, a null value counts as absent.
    EXPECT_EQ(probe.keys(), (std::vector<std::string>{"A B", "B", "S"}));
    EXPECT_EQ(probe.value("S").keys(), (std::vector<std::string>{"Alpha", "Length", "Zeta"})) << "a stream's dictionary";
    EXPECT_TRUE(page.value("List").keys().empty());
    EXPECT_TRUE(page.value("Missing").keys().empty());
}
