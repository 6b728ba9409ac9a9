// The reading-ink bucket accessors that reading-mode rendering, placement and the reader's export call from any
// thread: each is PageInkCaches' (one short hold of the cache lock, copies out). The attribute merge, the
// session-native buckets and the bucket refresh from a sidecar run under the lock: PageInkCaches::Locked.
#include "Quillar/ink/models/PageInkDocument.h"

namespace quillar {

InkSidecar::StrokeIDMap PageInkDocument::strokeIDs(Page bucket) const { return caches_->strokeIDs(bucket); }

std::optional<ReadingInkSpace> PageInkDocument::readingSpace(Page bucket) const {
    return caches_->readingSpace(bucket);
}

std::optional<ReadingInkBasis> PageInkDocument::readingBasis(Page bucket) const {
    return caches_->readingBasis(bucket);
}

std::optional<ReadingInkBasis> PageInkDocument::currentReadingBasis(Page bucket) const {
    return caches_->currentReadingBasis(bucket);
}

std::optional<BlockInkIdentity> PageInkDocument::blockIdentity(Page bucket) const {
    return caches_->blockIdentity(bucket);
}

std::optional<std::string> PageInkDocument::strokeID(const platform::ink::Stroke& stroke, Page bucket) const {
    return caches_->strokeID(stroke, bucket);
}

std::map<std::string, BlockInkIdentity> PageInkDocument::exportedBlockIdentities() const {
    return caches_->exportedBlockIdentities();
}

std::map<std::string, std::string> PageInkDocument::exportedReadingSpaces() const {
    return caches_->exportedReadingSpaces();
}

std::map<std::string, ReadingInkBasis> PageInkDocument::exportedReadingBases() const {
    return caches_->exportedReadingBases();
}

std::vector<PageInkDocument::PageSummary> PageInkDocument::inkedPageSummaries() const {
    return caches_->inkedPageSummaries();
}

}  // namespace quillar
