// The reader against files written by the qpdf command: its page count must equal qpdf's on each.
#include <gtest/gtest.h>

#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "Quillar/pdf/objects/PDFObjectReader.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "tests/pdf/PDFReaderTestFiles.h"
#include "tests/support/TemporaryFolder.h"

using namespace quillar;
using namespace quillar::test;

namespace {

std::string zeroPadded(std::size_t offset) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010zu", offset);
    return digits;
}

const std::filesystem::path nestedPages = std::filesystem::path(QUILLAR_TEST_FIXTURES) / "pdf-reader/nested-pages.pdf";

std::filesystem::path qpdfOutput(const TemporaryFolder& folder, const std::string& name,
                                 std::vector<std::string> options) {
    auto output = folder / name;
    options.push_back(nestedPages.string());
    options.push_back(output.string());
    EXPECT_EQ(runQpdf(options).exitCode, 0) << name;
    return output;
}

std::int64_t qpdfPageCount(const std::filesystem::path& file) {
    auto result = runQpdf({"--show-npages", file.string()});
    EXPECT_EQ(result.exitCode, 0) << file;
    return std::stoll(result.output);
}

// Appends an update that adds a page after the last one: the new page object, its parent with one more kid,
// and every ancestor with /Count raised by one (qpdf counts pages by the root's /Count).
std::string withAddedPage(const std::string& file) {
    auto reader = PDFObjectReader::open(file);
    const auto last = reader.pageReferences().back();
    auto parentOf = [&](std::int64_t number) -> std::optional<std::int64_t> {
        auto parent = reader.resolveObject(number).object.dictionaryValue()->lookup("Parent");
        if (!parent) return std::nullopt;
        return parent->referenceValue()->number;
    };
    const auto newPage = reader.highestObjectNumber() + 1;
    std::string update = file;
    std::string table = std::to_string(newPage) + " 1\n" + zeroPadded(update.size()) + " 00000 n \n";
    update += std::to_string(newPage) + " 0 obj\n<< /Type /Page /Parent " + std::to_string(*parentOf(last)) +
              " 0 R /MediaBox [0 0 100 100] >>\nendobj\n";
    for (auto node = parentOf(last); node; node = parentOf(*node)) {
        auto dictionary = *reader.resolveObject(*node).object.dictionaryValue();
        if (node == parentOf(last)) {
            auto kids = *dictionary.lookup("Kids")->arrayValue();
            kids.push_back(PDFObject::reference(newPage, 0));
            dictionary.set("Kids", PDFObject::array(kids));
        }
        dictionary.set("Count", PDFObject::integer(*dictionary.lookup("Count")->intValue() + 1));
        table += std::to_string(*node) + " 1\n" + zeroPadded(update.size()) + " 00000 n \n";
        update += std::to_string(*node) + " 0 obj\n";
        PDFIncrementalWriter::serialize(PDFObject::dictionary(dictionary), update);
        update += "\nendobj\n";
    }
    const auto xref = update.size();
    update += "xref\n" + table + "trailer\n<< /Size " + std::to_string(newPage + 1) + " /Root " +
              std::to_string(reader.trailer().lookup("Root")->referenceValue()->number) + " 0 R /Prev " +
              std::to_string(reader.lastStartXref()) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return update;
}

}  // namespace

TEST(PDFObjectReaderQpdfTests, PageCountsAgreeWithQpdf) {
    TemporaryFolder folder;
    const std::vector<std::pair<std::string, std::vector<std::string>>> variants = {
        {"classic.pdf", {"--object-streams=disable"}},
        {"object-streams.pdf", {"--object-streams=generate"}},
        {"linearized.pdf", {"--linearize"}},
        {"linearized-object-streams.pdf", {"--linearize", "--object-streams=generate"}},
    };
    for (const auto& [name, options] : variants) {
        SCOPED_TRACE(name);
        auto file = qpdfOutput(folder, name, options);
        auto reader = PDFObjectReader::open(readBytes(file));
        EXPECT_EQ(static_cast<std::int64_t>(reader.pageReferences().size()), qpdfPageCount(file));
        EXPECT_EQ(reader.newestSectionIsStream(), name.find("object-streams") != std::string::npos);
    }

    auto updated = folder / "incremental.pdf";
    writeBytes(updated, withAddedPage(readBytes(folder / "classic.pdf")));
    EXPECT_EQ(runQpdf({"--check", updated.string()}).exitCode, 0);
    EXPECT_EQ(qpdfPageCount(updated), 6);
    EXPECT_EQ(PDFObjectReader::open(readBytes(updated)).pageReferences().size(), 6u);
}

TEST(PDFObjectReaderQpdfTests, EncryptedFilesAreRefused) {
    TemporaryFolder folder;
    const std::vector<std::vector<std::string>> encryptions = {
        {"--encrypt", "", "owner", "128", "--use-aes=y", "--"},
        {"--encrypt", "user", "owner", "256", "--"},
    };
    for (const auto& options : encryptions) {
        SCOPED_TRACE(options[3]);
        auto file = qpdfOutput(folder, "encrypted-" + options[3] + ".pdf", options);
        try {
            PDFObjectReader::open(readBytes(file));
            ADD_FAILURE() << "opened an encrypted file";
        } catch (const PDFObjectReaderError& error) {
            EXPECT_EQ(error, PDFObjectReaderError::encrypted());
        }
    }
}
