#pragma once
// Small PDFs and not-PDFs for the file store and local-import tests.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestPDFWriter.h"

namespace quillar::test {

// A one-page PDF whose page draws the given text, so that two calls with different texts differ in their bytes.
inline std::string onePagePDF(const std::string& text = "Hello") {
    TestPDFWriter writer;
    const int font = writer.simpleFont("Helvetica");
    writer.addPage({.content = "BT /F1 12 Tf 72 700 Td (" + text + ") Tj ET",
                    .resources = "/Font << /F1 " + TestPDFWriter::ref(font) + " >>"});
    return writer.bytes();
}

inline std::string zeroPagePDF() { return TestPDFWriter().bytes(); }

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quillar::test
