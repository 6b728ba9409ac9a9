#pragma once
// Hand-made PDF files for the reader and writer tests, with correct cross-reference offsets, and a way to
// run the qpdf command on them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <ostream>

#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {
// Readable failures in test output.
inline void PrintTo(const PDFObjectReaderError& error, std::ostream* out) {
    static const char* codes[] = {"malformed", "unsupported", "encrypted"};
    *out << codes[static_cast<int>(error.code())] << " \"" << error.message() << "\"";
}
}  // namespace quillar

namespace quillar::test {

struct HandMadePDF {
    std::string header = "%PDF-1.7\n";
    // Object number and the text after "N 0 obj\n" up to (not including) "\nendobj".
    std::vector<std::pair<std::int64_t, std::string>> objects;
    // Trailer entries besides /Size, e.g. "/Root 1 0 R".
    std::string trailerEntries = "/Root 1 0 R";
    // Objects inside object streams, listed only by withXrefStream: (number, object stream, index).
    std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> compressed;

    void add(std::int64_t number, std::string body) { objects.emplace_back(number, std::move(body)); }

    // A file with a classic cross-reference table.
    std::string withTable() const;
    // A file whose only cross-reference section is an uncompressed cross-reference stream (object `streamNumber`).
    std::string withXrefStream(std::int64_t streamNumber) const;

    // A catalog (1), a page tree (2) and `pages` pages numbered from 3.
    static HandMadePDF pages(int pages);
};

// The reader error an operation throws, or malformed "no error" when it throws none.
template <typename Operation>
PDFObjectReaderError errorOf(Operation operation) {
    try {
        operation();
    } catch (const PDFObjectReaderError& error) {
        return error;
    }
    return PDFObjectReaderError::malformed("no error");
}

// The body of a stream object: its dictionary entries (without /Length) and its data.
std::string streamBody(const std::string& entries, const std::string& data);
// zlib-compressed bytes.
std::string deflated(const std::string& data);

// Runs a program (waiting at most a minute) and gives its exit code and standard output.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult runQpdf(const std::vector<std::string>& arguments);
CommandResult runCommand(const std::string& program, const std::vector<std::string>& arguments);

void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::string readBytes(const std::filesystem::path& path);

}  // namespace quillar::test
