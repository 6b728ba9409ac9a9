#include "Platform/pdf/PDFDocument.h"

#include "Platform/pdf/PDFDocumentError.h"
#include "Platform/pdf/PDFDocumentState.h"
#include "Platform/pdfcontent/PDFContentError.h"

#include <stdexcept>

namespace quillar::platform {

PDFDocumentState::~PDFDocumentState() {
    for (auto& [index, page] : keptPages) g_object_unref(page);
    if (document) g_object_unref(document);
    if (bytesView) g_bytes_unref(bytesView);
}

const PDFContentDocument& PDFDocumentState::contentDocument() {
    if (content) return *content;
    if (contentUnreadable) throw PDFContentError("the content parser cannot read this file");
    try {
        content = bytes.empty() ? PDFContentDocument::open(path) : PDFContentDocument::fromBytes(bytes);
    } catch (const std::exception&) {
        contentUnreadable = true;
        throw;
    }
    return *content;
}

const PDFPageText* PDFDocumentState::keptText(std::size_t index) const {
    auto found = keptTexts.find(index);
    return found == keptTexts.end() ? nullptr : &found->second;
}

void PDFDocumentState::keepText(std::size_t index, const PDFPageText& text) {
    if (!keepsPageTexts || keptTexts.contains(index)) return;
    const std::size_t bytes = text.characters.size() * sizeof(char16_t) + text.characterBounds.size() * sizeof(Rect);
    if (keptTextBytes + bytes > keptTextLimit) return;
    keptTextBytes += bytes;
    keptTexts.emplace(index, text);
}

void PDFDocumentState::keepPage(std::size_t index, PopplerPage* page, std::size_t characterCount) {
    if (!keepsPageTexts || !page || keptPages.contains(index)) return;
    const std::size_t bytes = characterCount * 128;
    if (keptPageBytes + bytes > keptPageLimit) return;
    keptPageBytes += bytes;
    keptPages.emplace(index, POPPLER_PAGE(g_object_ref(page)));
}

PopplerPage* PDFDocumentState::pageForReading(std::size_t index) {
    if (auto kept = keptPages.find(index); kept != keptPages.end()) return POPPLER_PAGE(g_object_ref(kept->second));
    return poppler_document_get_page(document, static_cast<int>(index));
}

static void throwFrom(GError* error, const std::string& what) {
    std::string message = what + ": " + (error ? error->message : "cannot be opened");
    if (error) g_error_free(error);
    throw PDFDocumentError(message);
}

PDFDocument::PDFDocument(std::shared_ptr<PDFDocumentState> state) : state_(std::move(state)) {}

PDFDocument PDFDocument::open(const std::filesystem::path& path) {
    auto state = std::make_shared<PDFDocumentState>();
    state->path = std::filesystem::absolute(path);
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(state->path.c_str(), nullptr, &error);
    if (!uri) throwFrom(error, path.string());
    state->document = poppler_document_new_from_file(uri, "", &error);
    g_free(uri);
    if (!state->document) throwFrom(error, path.string());
    return PDFDocument(std::move(state));
}

PDFDocument PDFDocument::fromBytes(std::string bytes) {
    if (bytes.empty()) throw PDFDocumentError("PDF data: empty");
    auto state = std::make_shared<PDFDocumentState>();
    state->bytes = std::move(bytes);
    // poppler reads the bytes in place; the state keeps them alive as long as the document.
    state->bytesView = g_bytes_new_static(state->bytes.data(), state->bytes.size());
    GError* error = nullptr;
    state->document = poppler_document_new_from_bytes(state->bytesView, "", &error);
    if (!state->document) throwFrom(error, "PDF data");
    return PDFDocument(std::move(state));
}

std::size_t PDFDocument::pageCount() const {
    std::lock_guard guard(state_->lock);
    return static_cast<std::size_t>(std::max(0, poppler_document_get_n_pages(state_->document)));
}

void PDFDocument::keepPageTexts() {
    std::lock_guard guard(state_->lock);
    state_->keepsPageTexts = true;
}

std::optional<PDFContentDocument> PDFDocument::contentDocument() const {
    std::lock_guard guard(state_->lock);
    try {
        return state_->contentDocument();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

PDFPage PDFDocument::page(std::size_t index) const {
    if (index >= pageCount()) throw std::out_of_range("page index");
    return PDFPage(state_, index);
}

}  // namespace quillar::platform
