#pragma once
// A PDF document as the reader shows it (poppler). Calls on one document are serialised, so pages of one document
// may be used from several threads.
#include "Platform/pdf/PDFPage.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace quillar::platform {

class PDFDocument {
public:
    // Throws PDFDocumentError when the data is not a PDF the layer can open (a password other than the empty
    // one included).
    static PDFDocument open(const std::filesystem::path& path);
    static PDFDocument fromBytes(std::string bytes);

    std::size_t pageCount() const;
    // Throws std::out_of_range for an index at or above pageCount().
    PDFPage page(std::size_t index) const;

private:
    explicit PDFDocument(std::shared_ptr<PDFDocumentState> state);
    std::shared_ptr<PDFDocumentState> state_;
};

}  // namespace quillar::platform
