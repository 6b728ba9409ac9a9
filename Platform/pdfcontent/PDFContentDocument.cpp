#include "Platform/pdfcontent/PDFContentDocument.h"

#include "Platform/pdfcontent/PDFContentError.h"
#include "Platform/pdfcontent/QPDFHandle.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>
#include <vector>

namespace quillar::platform {

struct PDFContentDocument::State {
    std::string bytes;  // the file's bytes when opened from memory; qpdf reads them in place
    QPDF qpdf;
    std::vector<QPDFObjectHandle> pages;
};

static void loadPages(PDFContentDocument::State& state) {
    state.qpdf.setSuppressWarnings(true);
    for (auto& page : QPDFPageDocumentHelper(state.qpdf).getAllPages()) state.pages.push_back(page.getObjectHandle());
}

PDFContentDocument::PDFContentDocument(std::shared_ptr<State> state) : state_(std::move(state)) {}

PDFContentDocument PDFContentDocument::open(const std::filesystem::path& path) {
    auto state = std::make_shared<State>();
    try {
        state->qpdf.setSuppressWarnings(true);
        state->qpdf.processFile(path.c_str(), "");
        loadPages(*state);
    } catch (const std::exception& error) {
        throw PDFContentError(path.string() + ": " + error.what());
    }
    return PDFContentDocument(std::move(state));
}

PDFContentDocument PDFContentDocument::fromBytes(std::string bytes) {
    auto state = std::make_shared<State>();
    state->bytes = std::move(bytes);
    try {
        state->qpdf.setSuppressWarnings(true);
        state->qpdf.processMemoryFile("memory", state->bytes.data(), state->bytes.size(), "");
        loadPages(*state);
    } catch (const std::exception& error) {
        throw PDFContentError(std::string("PDF data: ") + error.what());
    }
    return PDFContentDocument(std::move(state));
}

std::size_t PDFContentDocument::pageCount() const { return state_->pages.size(); }

PDFContentPage PDFContentDocument::page(std::size_t index) const {
    if (index >= state_->pages.size()) throw std::out_of_range("page index");
    return PDFContentPage(state_, wrap(state_->pages[index]));
}

}  // namespace quillar::platform
