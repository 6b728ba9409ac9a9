#pragma once
// A PDF file opened by the content parser: damaged cross-references are repaired, and a file encrypted under an
// empty user password is decrypted. Pages come in page-tree order, the same order the page layer of Platform/pdf uses.
// A document and the objects read from it have one user at a time (the analysis that scans its pages).
#include "Platform/pdfcontent/PDFContentPage.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace quillar::platform {

class PDFContentDocument {
public:
    // Throws PDFContentError when the file cannot be read as a PDF.
    static PDFContentDocument open(const std::filesystem::path& path);
    static PDFContentDocument fromBytes(std::string bytes);

    std::size_t pageCount() const;
    // Throws std::out_of_range for an index at or above pageCount().
    PDFContentPage page(std::size_t index) const;

    struct State;

private:
    explicit PDFContentDocument(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace quillar::platform
