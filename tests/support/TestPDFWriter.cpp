#include "tests/support/TestPDFWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillar::test {

static std::string numbers(const std::vector<double>& values) {
    std::ostringstream out;
    for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    return out.str();
}

TestPDFWriter::TestPDFWriter() { pagesObject_ = add("null"); }

std::string TestPDFWriter::ref(int object) { return std::to_string(object) + " 0 R"; }

int TestPDFWriter::add(const std::string& body) {
    objects_.push_back(body);
    return static_cast<int>(objects_.size());
}

int TestPDFWriter::addStream(const std::string& dictionaryEntries, const std::string& data) {
    return add("<< " + dictionaryEntries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream");
}

int TestPDFWriter::simpleFont(const std::string& baseFont, int firstChar, const std::vector<double>& widths,
                              const std::string& extraEntries) {
    std::string body = "<< /Type /Font /Subtype /Type1 /BaseFont /" + baseFont;
    if (!widths.empty()) {
        body += " /FirstChar " + std::to_string(firstChar) + " /LastChar " +
                std::to_string(firstChar + static_cast<int>(widths.size()) - 1) + " /Widths [" + numbers(widths) + "]";
    }
    return add(body + " " + extraEntries + " >>");
}

int TestPDFWriter::type3Font(const std::string& fontMatrix, const std::string& fontBBox, int firstChar,
                             const std::vector<double>& widths) {
    int empty = addStream("", "");
    std::string procs, differences = std::to_string(firstChar);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        std::string name = "g" + std::to_string(firstChar + static_cast<int>(i));
        procs += " /" + name + " " + ref(empty);
        differences += " /" + name;
    }
    return add("<< /Type /Font /Subtype /Type3 /FontMatrix [" + fontMatrix + "] /FontBBox [" + fontBBox +
               "] /CharProcs <<" + procs + " >> /Encoding << /Type /Encoding /Differences [" + differences +
               "] >> /FirstChar " + std::to_string(firstChar) + " /LastChar " +
               std::to_string(firstChar + static_cast<int>(widths.size()) - 1) + " /Widths [" + numbers(widths) +
               "] /Resources << >> >>");
}

int TestPDFWriter::compositeFont(const std::string& baseFont, const std::string& wArray, const std::string& toUnicode,
                                 const std::string& encoding, const std::string& descendantExtra) {
    int descendant = add("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + baseFont +
                         " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /W [" + wArray +
                         "] " + descendantExtra + " >>");
    std::string body = "<< /Type /Font /Subtype /Type0 /BaseFont /" + baseFont + " /DescendantFonts [" +
                       ref(descendant) + "]";
    bool encodingIsObject = !encoding.empty() && encoding[0] >= '0' && encoding[0] <= '9';
    if (!encoding.empty()) body += " /Encoding " + (encodingIsObject ? encoding : "/" + encoding);
    if (!toUnicode.empty()) body += " /ToUnicode " + ref(toUnicodeCMap(toUnicode));
    return add(body + " >>");
}

int TestPDFWriter::toUnicodeCMap(const std::string& sections) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapName /Test-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
        sections + "\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
    return addStream("", cmap);
}

int TestPDFWriter::form(const std::string& content, const std::string& resources, const std::string& bbox,
                        const std::string& extraEntries) {
    std::string entries = "/Type /XObject /Subtype /Form /BBox [" + bbox + "] " + extraEntries;
    if (!resources.empty()) entries += " /Resources << " + resources + " >>";
    return addStream(entries, content);
}

int TestPDFWriter::image() {
    return addStream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                     std::string(1, '\x80'));
}

int TestPDFWriter::embeddedTrueTypeFont(const std::string& baseFont, const std::string& program) {
    int file = addStream("/Length1 " + std::to_string(program.size()), program);
    int descriptor = add("<< /Type /FontDescriptor /FontName /" + baseFont +
                         " /Flags 32 /FontBBox [0 -200 1000 900] /ItalicAngle 0 /Ascent 900 /Descent -200"
                         " /CapHeight 700 /StemV 80 /FontFile2 " + ref(file) + " >>");
    return add("<< /Type /Font /Subtype /TrueType /BaseFont /" + baseFont +
               " /FirstChar 32 /LastChar 126 /Widths [" + numbers(std::vector<double>(95, 600)) +
               "] /Encoding /WinAnsiEncoding /FontDescriptor " + ref(descriptor) + " >>");
}

int TestPDFWriter::addPage(const Page& page) {
    int content = addStream(page.contentEntries, page.content);
    std::string body = "<< /Type /Page /Parent " + ref(pagesObject_) + " /MediaBox [" + page.mediaBox + "]";
    if (!page.cropBox.empty()) body += " /CropBox [" + page.cropBox + "]";
    if (page.rotate) body += " /Rotate " + std::to_string(page.rotate);
    if (!page.inheritsResources) body += " /Resources << " + page.resources + " >>";
    body += " /Contents " + ref(content) + " " + page.extraEntries + " >>";
    int object = add(body);
    pages_.push_back(object);
    return object;
}

std::string TestPDFWriter::bytes() const {
    std::vector<std::string> objects = objects_;
    std::string kids;
    for (int page : pages_) kids += ref(page) + " ";
    objects[pagesObject_ - 1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) +
                                 (treeResources_.empty() ? "" : " /Resources << " + treeResources_ + " >>") + " >>";
    int catalog = static_cast<int>(objects.size()) + 1;
    objects.push_back("<< /Type /Catalog /Pages " + ref(pagesObject_) + " " + catalogEntries_ + " >>");

    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root " + ref(catalog) + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

void TestPDFWriter::write(const std::filesystem::path& path) const {
    std::ofstream file(path, std::ios::binary);
    file << bytes();
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace quillar::test
