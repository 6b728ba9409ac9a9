#include "Platform/pdf/PDFDocument.h"

#include "Platform/pdf/PDFDocumentError.h"
#include "Platform/pdf/PDFDocumentState.h"

#include <stdexcept>

namespace quillar::platform {

PDFDocumentState::~PDFDocumentState() {
    if (document) g_object_unref(document);
    if (bytesView) g_bytes_unref(bytesView);
}

const PDFContentDocument& PDFDocumentState::contentDocument() {
    if (!content) content = bytes.empty() ? PDFContentDocument::open(path) : PDFContentDocument::fromBytes(bytes);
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

PDFPage PDFDocument::page(std::size_t index) const {
    if (index >= pageCount()) throw std::out_of_range("page index");
    return PDFPage(state_, index);
}

}  // namespace quillar::platform
