#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"

#include <sys/stat.h>

#include <atomic>
#include <cassert>

#include "Platform/pdf/PDFDocumentError.h"
#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {
std::atomic<std::uint64_t> nextSerial{1};
}  // namespace

std::shared_ptr<SoftDarkPDFDocument> SoftDarkPDFDocument::fromBytes(std::string bytes) {
    try {
        return wrapping(platform::PDFDocument::fromBytes(std::move(bytes)));
    } catch (const platform::PDFDocumentError& error) {
        SoftDarkPDF::log(std::string("document not opened: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<SoftDarkPDFDocument> SoftDarkPDFDocument::open(const std::filesystem::path& path) {
    try {
        return wrapping(platform::PDFDocument::open(path));
    } catch (const platform::PDFDocumentError& error) {
        SoftDarkPDF::log(std::string("document not opened: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<SoftDarkPDFDocument> SoftDarkPDFDocument::wrapping(platform::PDFDocument document) {
    return std::make_shared<SoftDarkPDFDocument>(Passkey{}, std::move(document));
}

SoftDarkPDFDocument::SoftDarkPDFDocument(Passkey, platform::PDFDocument document)
    : document_(std::move(document)), serial_(nextSerial.fetch_add(1)), pages_(document_.pageCount()) {}

std::shared_ptr<SoftDarkPDFPage> SoftDarkPDFDocument::page(std::size_t index) {
    std::lock_guard guard(mutex_);
    if (index >= pages_.size()) return nullptr;
    auto& page = pages_[index];
    if (!page) page = SoftDarkPDFPage::make(document_.page(index), weak_from_this());
    return page;
}

std::optional<std::size_t> SoftDarkPDFDocument::indexOf(const SoftDarkPDFPage& page) const {
    std::lock_guard guard(mutex_);
    const std::size_t index = page.pdf().index();
    if (index < pages_.size() && pages_[index].get() == &page) return index;
    return std::nullopt;
}

std::string SoftDarkPDFDocument::cacheIdentity() const {
    std::lock_guard guard(mutex_);
    return cacheIdentity_;
}

std::string SoftDarkPDFDocument::cacheIdentityFor(const std::string& identity, std::uintmax_t byteCount,
                                                  std::int64_t modificationNanoseconds) {
    return identity + "|" + std::to_string(byteCount) + "|" + std::to_string(modificationNanoseconds);
}

std::optional<std::string> SoftDarkPDFDocument::cacheIdentityForFile(const std::string& identity,
                                                                     const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const std::int64_t nanoseconds = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return cacheIdentityFor(identity, static_cast<std::uintmax_t>(info.st_size), nanoseconds);
}

void SoftDarkPDFDocument::setCacheIdentity(std::string identity) {
    std::lock_guard guard(mutex_);
    cacheIdentity_ = std::move(identity);
}

std::string SoftDarkPDFDocument::objectDescription() const {
    return "<soft-dark document " + std::to_string(serial_) + ">";
}

SoftDarkDocumentMarks& SoftDarkPDFDocument::marks(const std::unique_lock<std::mutex>& renderLockHeld) {
    assert(renderLockHeld.owns_lock() && renderLockHeld.mutex() == &SoftDarkPDF::renderLock());
    (void)renderLockHeld;
    return marks_;
}

const SoftDarkDocumentMarks& SoftDarkPDFDocument::marks(const std::unique_lock<std::mutex>& renderLockHeld) const {
    assert(renderLockHeld.owns_lock() && renderLockHeld.mutex() == &SoftDarkPDF::renderLock());
    (void)renderLockHeld;
    return marks_;
}

std::shared_ptr<SoftDarkDocumentDelegate> SoftDarkPDFDocument::retainedDelegate() const {
    std::lock_guard guard(mutex_);
    return retainedDelegate_;
}

void SoftDarkPDFDocument::setRetainedDelegate(std::shared_ptr<SoftDarkDocumentDelegate> delegate) {
    std::lock_guard guard(mutex_);
    retainedDelegate_ = std::move(delegate);
}

}  // namespace quillar
