#pragma once
// A paper as soft-dark rendering shows it: the page layer's document, with one SoftDarkPDFPage per index (made on
// first use and shared by every caller), the identity that prefixes its pages' cache tokens, the bookkeeping of the
// app's marks in it (under SoftDarkPDF::renderLock()) and the delegate that owns its backing file, if any.
//
// Documents live in shared pointers (their pages point back to them weakly). Every document gets a process-wide
// serial, never reused: a document without an identity names its pages' tokens by it, so that a page of a freed
// document cannot share a token with a page of a later one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkDocumentMarks.h"

namespace quillar {

class SoftDarkDocumentDelegate;
class SoftDarkPDFPage;

class SoftDarkPDFDocument : public std::enable_shared_from_this<SoftDarkPDFDocument> {
    struct Passkey {};

public:
    // None when the page layer cannot open the bytes or the file.
    static std::shared_ptr<SoftDarkPDFDocument> fromBytes(std::string bytes);
    static std::shared_ptr<SoftDarkPDFDocument> open(const std::filesystem::path& path);
    static std::shared_ptr<SoftDarkPDFDocument> wrapping(platform::PDFDocument document);

    SoftDarkPDFDocument(Passkey, platform::PDFDocument document);
    SoftDarkPDFDocument(const SoftDarkPDFDocument&) = delete;
    SoftDarkPDFDocument& operator=(const SoftDarkPDFDocument&) = delete;

    const platform::PDFDocument& pdf() const { return document_; }
    std::size_t pageCount() const { return document_.pageCount(); }
    // The one page object of the index; none past the end.
    std::shared_ptr<SoftDarkPDFPage> page(std::size_t index);
    // The index of a page of this document; none for a page of another.
    std::optional<std::size_t> indexOf(const SoftDarkPDFPage& page) const;

    // Identity of the file's content, shared by every document of the file; empty until the opener sets it.
    std::string cacheIdentity() const;
    // The cache identity of a paper's content: its identity, "|", the byte count, "|", the file's modification time
    // in nanoseconds since 1970 (0 for bytes in memory), so that a file rewritten under the same identity keys new
    // images. The file's: none when it cannot be read.
    static std::string cacheIdentityFor(const std::string& identity, std::uintmax_t byteCount,
                                        std::int64_t modificationNanoseconds);
    static std::optional<std::string> cacheIdentityForFile(const std::string& identity,
                                                           const std::filesystem::path& file);
    void setCacheIdentity(std::string identity);
    std::uint64_t serial() const { return serial_; }
    // Text naming this document object, unique in the process: the token prefix when the identity is empty.
    std::string objectDescription() const;

    // The mark bookkeeping; the caller holds SoftDarkPDF::renderLock().
    SoftDarkDocumentMarks& marks(const std::unique_lock<std::mutex>& renderLockHeld);
    const SoftDarkDocumentMarks& marks(const std::unique_lock<std::mutex>& renderLockHeld) const;

    // Keeps the delegate (and so its backing file) alive as long as the document.
    std::shared_ptr<SoftDarkDocumentDelegate> retainedDelegate() const;
    void setRetainedDelegate(std::shared_ptr<SoftDarkDocumentDelegate> delegate);

private:
    platform::PDFDocument document_;
    const std::uint64_t serial_;
    mutable std::mutex mutex_;  // guards the fields below
    std::string cacheIdentity_;
    std::vector<std::shared_ptr<SoftDarkPDFPage>> pages_;
    std::shared_ptr<SoftDarkDocumentDelegate> retainedDelegate_;
    SoftDarkDocumentMarks marks_;  // under SoftDarkPDF::renderLock()
};

}  // namespace quillar
