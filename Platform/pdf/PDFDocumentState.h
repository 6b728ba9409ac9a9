#pragma once
// Internal to the page layer: what a document and its pages share. Include only from .cpp files here.
#include "Platform/pdf/PDFPageText.h"
#include "Platform/pdfcontent/PDFContentDocument.h"

#include <poppler.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace quillar::platform {

struct PDFDocumentState {
    ~PDFDocumentState();

    // poppler is not safe for parallel calls on one document.
    std::mutex lock;
    PopplerDocument* document = nullptr;
    GBytes* bytesView = nullptr;
    std::string bytes;                    // the file's bytes when opened from memory
    std::filesystem::path path;           // the file when opened from a path
    // The boxes poppler does not expose come from the content parser, opened when first asked (under `lock`).
    std::optional<PDFContentDocument> content;
    // Whether a font (by its object number and generation) is bold, once worked out (under `lock`).
    std::map<std::pair<int, int>, bool> boldFonts;
    // Page texts kept once keepPageTexts() was asked, by page index, while they fit in keptTextLimit (under `lock`).
    bool keepsPageTexts = false;
    std::map<std::size_t, PDFPageText> keptTexts;
    std::size_t keptTextBytes = 0;
    static constexpr std::size_t keptTextLimit = 96u << 20;

    // The kept text of a page, if any.
    const PDFPageText* keptText(std::size_t index) const;
    // Keeps a page's text when texts are kept and it fits.
    void keepText(std::size_t index, const PDFPageText& text);

    const PDFContentDocument& contentDocument();
};

}  // namespace quillar::platform
