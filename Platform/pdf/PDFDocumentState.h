#pragma once
// Internal to the page layer: what a document and its pages share. Include only from .cpp files here.
#include "Platform/pdf/PDFDocumentShared.h"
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
    GBytes* bytesView = nullptr;          // poppler's view of shared->bytes
    // The bytes or file, the page text cache, the hidden annotations and the revisions, shared with the siblings.
    std::shared_ptr<PDFDocumentShared> shared;
    // The boxes poppler does not expose come from the content parser, opened when first asked (under `lock`);
    // a file it cannot read is tried once.
    std::optional<PDFContentDocument> content;
    bool contentUnreadable = false;
    // Whether a font (by its object number and generation) is bold, once worked out (under `lock`).
    std::map<std::pair<int, int>, bool> boldFonts;
    // Page texts kept once keepPageTexts() was asked, by page index, while they fit in keptTextLimit (under `lock`).
    bool keepsPageTexts = false;
    std::map<std::size_t, PDFPageText> keptTexts;
    std::size_t keptTextBytes = 0;
    static constexpr std::size_t keptTextLimit = 96u << 20;
    // The poppler pages whose text was kept, with poppler's own reading of it, so that drawing such a page again
    // does not read its text a second time; held while they fit in keptPageLimit, at about 128 bytes a character.
    std::map<std::size_t, PopplerPage*> keptPages;
    std::size_t keptPageBytes = 0;
    static constexpr std::size_t keptPageLimit = 64u << 20;

    // The kept text of a page, if any.
    const PDFPageText* keptText(std::size_t index) const;
    // Keeps a page's text when texts are kept and it fits.
    void keepText(std::size_t index, const PDFPageText& text);
    // Keeps the poppler page a kept text was read from, when it fits.
    void keepPage(std::size_t index, PopplerPage* page, std::size_t characterCount);
    // The kept poppler page (a new reference), else a page newly made; nullptr when poppler has none.
    PopplerPage* pageForReading(std::size_t index);

    // Throws PDFContentError when the content parser cannot read the file.
    const PDFContentDocument& contentDocument();

    // What this poppler document has applied of the shared hidden annotations, by page (under `lock`): the revision
    // applied and the file's own flags of the annotations it hid, by their position in /Annots.
    struct AppliedHiding {
        std::uint64_t revision = 0;
        std::map<std::size_t, int> fileFlags;
    };
    std::map<std::size_t, AppliedHiding> appliedHiding;
};

}  // namespace quillar::platform
