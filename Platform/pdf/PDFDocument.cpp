#include "Platform/pdf/PDFDocument.h"

#include "Platform/pdf/PDFDocumentError.h"
#include "Platform/pdf/PDFDocumentState.h"
#include "Platform/pdf/PDFPageHandle.h"
#include "Platform/pdfcontent/PDFContentError.h"

#include <algorithm>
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
        content = shared->bytes ? PDFContentDocument::fromBytes(*shared->bytes) : PDFContentDocument::open(shared->path);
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

namespace {

// A poppler document over the shared bytes or file.
std::shared_ptr<PDFDocumentState> openState(std::shared_ptr<PDFDocumentShared> shared) {
    auto state = std::make_shared<PDFDocumentState>();
    state->shared = std::move(shared);
    GError* error = nullptr;
    if (const auto& bytes = state->shared->bytes) {
        // poppler reads the bytes in place; the shared part keeps them alive as long as any sibling.
        state->bytesView = g_bytes_new_static(bytes->data(), bytes->size());
        state->document = poppler_document_new_from_bytes(state->bytesView, "", &error);
        if (!state->document) throwFrom(error, "PDF data");
    } else {
        const auto& path = state->shared->path;
        gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
        if (!uri) throwFrom(error, path.string());
        state->document = poppler_document_new_from_file(uri, "", &error);
        g_free(uri);
        if (!state->document) throwFrom(error, path.string());
    }
    return state;
}

}  // namespace

PDFDocument PDFDocument::open(const std::filesystem::path& path) {
    auto shared = std::make_shared<PDFDocumentShared>();
    shared->path = std::filesystem::absolute(path);
    return PDFDocument(openState(std::move(shared)));
}

PDFDocument PDFDocument::fromBytes(std::string bytes) {
    if (bytes.empty()) throw PDFDocumentError("PDF data: empty");
    auto shared = std::make_shared<PDFDocumentShared>();
    shared->bytes = std::make_shared<const std::string>(std::move(bytes));
    return PDFDocument(openState(std::move(shared)));
}

PDFDocument PDFDocument::sibling() const { return PDFDocument(openState(state_->shared)); }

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

std::shared_ptr<const PDFPageText> PDFDocument::pageText(std::size_t index) const {
    if (index >= pageCount()) throw std::out_of_range("page index");
    return cachedPageText(state_, index);
}

bool PDFDocument::setFileAnnotationHidden(std::size_t pageIndex, std::size_t position, bool hidden) {
    if (pageIndex >= pageCount()) return false;
    std::vector<PDFFileAnnotation> annotations;
    {
        std::lock_guard guard(state_->lock);
        annotations = readFileAnnotations(*state_, pageIndex);
    }
    const bool present = std::any_of(annotations.begin(), annotations.end(),
                                     [&](const PDFFileAnnotation& annotation) { return annotation.position == position; });
    return present && state_->shared->setHidden(pageIndex, position, hidden);
}

std::uint64_t PDFDocument::pageRevision(std::size_t pageIndex) const { return state_->shared->revision(pageIndex); }

std::shared_ptr<const PDFPageText> cachedPageText(const std::shared_ptr<PDFDocumentState>& state, std::size_t index) {
    if (auto cached = state->shared->cachedText(index)) return cached;
    // Read outside the shared lock: a sibling asking for the same page meanwhile reads it too, and both are equal.
    auto text = std::make_shared<const PDFPageText>(PDFPage(state, index).text());
    state->shared->cacheText(index, text);
    return text;
}

std::shared_ptr<const PDFPageText> PDFDocumentShared::cachedText(std::size_t page) {
    std::lock_guard guard(lock_);
    for (auto entry = texts_.begin(); entry != texts_.end(); ++entry) {
        if (entry->first != page) continue;
        texts_.splice(texts_.begin(), texts_, entry);
        return texts_.front().second;
    }
    return nullptr;
}

void PDFDocumentShared::cacheText(std::size_t page, std::shared_ptr<const PDFPageText> text) {
    std::lock_guard guard(lock_);
    std::erase_if(texts_, [&](const auto& entry) { return entry.first == page; });
    texts_.emplace_front(page, std::move(text));
    if (texts_.size() > pageTextCacheSize) texts_.pop_back();
}

PDFDocumentShared::HiddenAnnotations PDFDocumentShared::hiddenAnnotations(std::size_t page) {
    std::lock_guard guard(lock_);
    auto found = hidden_.find(page);
    return found == hidden_.end() ? HiddenAnnotations{} : found->second;
}

bool PDFDocumentShared::setHidden(std::size_t page, std::size_t position, bool hidden) {
    std::lock_guard guard(lock_);
    auto& entry = hidden_[page];
    const bool changed = hidden ? entry.positions.insert(position).second : entry.positions.erase(position) > 0;
    if (changed) ++entry.revision;
    return changed;
}

std::uint64_t PDFDocumentShared::revision(std::size_t page) {
    std::lock_guard guard(lock_);
    auto found = hidden_.find(page);
    return found == hidden_.end() ? 0 : found->second.revision;
}

}  // namespace quillar::platform
