#pragma once
// Soft-dark documents opened ahead of the reader: the library opens a paper's documents (and has its first page
// prewarmed) as soon as the user heads for it, and the reader's PDF view takes one instead of opening the file again.
// Process-wide, keyed by the paper's identity (white space and line breaks trimmed; an empty one makes every call do
// nothing), holding the documents of at most maximumIdentities identities and the page counts of at most
// maximumPageCounts. One lock guards the tables; documents are opened and pages warmed outside it.
//
// A pooled document's cache identity is the identity with the file's byte count and modification time (see
// SoftDarkPDFDocument::cacheIdentityForFile), so that a file rewritten under the same identity never shows the dark
// pages of its old content; a pooled document of an older state of the file is not handed out.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace quillar {

class SerialQueue;
class SoftDarkDocumentDelegate;
class SoftDarkPDFDocument;

// Opens up to `count` documents of the file for the identity and pools them all, the identity moving to the newest
// place (a fourth identity pushes out the oldest with its documents and page count). The first document opened;
// none for an empty identity, a count below 1 or a file that does not open.
std::shared_ptr<SoftDarkPDFDocument> openPooledSoftDarkDocuments(const std::filesystem::path& url,
                                                                 const std::string& identity, int count);
int pooledSoftDarkDocumentCount(const std::string& identity);
std::optional<std::size_t> pooledSoftDarkPageCount(const std::string& identity);
// The identity's first pooled document, taken out; the identity leaves the order with its last document, its page
// count stays.
std::shared_ptr<SoftDarkPDFDocument> takePooledSoftDarkDocument(const std::string& identity);
// The PDF view's document: a pooled one of the file as it is now, else one opened from the file (its cache identity
// made from the identity as given). With `refill`, a worker of utility priority then pools one document for the
// identity when it has none. The delegate stays alive with the document. None when the file does not open.
std::shared_ptr<SoftDarkPDFDocument> makeSoftDarkDocument(const std::filesystem::path& url,
                                                          std::shared_ptr<SoftDarkDocumentDelegate> delegate,
                                                          const std::string& identity, bool refill);
// Forgets the identity in every table.
void dropPooledSoftDarkDocuments(const std::string& identity);
// With soft-dark on here: the page at the index of the identity's first pooled document (left in the pool) baked now
// at 2.5, not exact. Nothing for an index past the end.
void prewarmPooledSoftDarkPage(const std::string& identity, std::size_t pageIndex);
// Whether the view shows the document: the very object, or a soft-dark document of the same non-empty cache
// identity. False when the view shows nothing.
bool isShowingSoftDarkDocument(const std::shared_ptr<SoftDarkPDFDocument>& shown,
                               const std::shared_ptr<SoftDarkPDFDocument>& document);

class SoftDarkDocumentPool {
public:
    SoftDarkDocumentPool() = delete;

    static constexpr std::size_t maximumIdentities = 3;
    static constexpr std::size_t maximumPageCounts = 64;
    static constexpr double prewarmScale = 2.5;
    static constexpr const char* refillQueueLabel = "quillar.softdark.pool-refill";

    // The identity as the pool keys it: white space and line breaks trimmed from both ends.
    static std::string trimmed(const std::string& identity);
    // The queue refills run on (none: the real one, made anew on next use).
    static void setRefillQueueForTesting(std::shared_ptr<SerialQueue> queue);
    // Empties every table.
    static void resetForTesting();
};

}  // namespace quillar
