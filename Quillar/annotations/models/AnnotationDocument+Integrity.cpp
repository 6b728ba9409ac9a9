// The write guard that keeps a paper's stored annotations from being replaced by far fewer, and the integrity holds
// a document raises on the data-protection centre (and lifts after a good load).
#include "Quillar/annotations/models/AnnotationDocument.h"

#include "Quillar/app/QuillarDataProtectionCenter.h"

namespace quillar {

void AnnotationDocument::assessWrite(const AnnotationPersistSnapshot& snapshot,
                                     std::function<void(std::optional<WriteRefusal>)> done) {
    hop<std::optional<std::pair<std::int64_t, std::int64_t>>>(
        storeExecutor_,
        [store = store_, fileId = snapshot.fileId, pdfURL = snapshot.pdfURL] {
            return store->annotationCounts(fileId, pdfURL);
        },
        [done = std::move(done), newTotal = std::int64_t(snapshot.annotations.size())](
            Outcome<std::optional<std::pair<std::int64_t, std::int64_t>>> counts) {
            // A count that threw is a stored file that could not be read.
            done(WriteRefusal::assess(counts.value ? *counts.value : std::nullopt, newTotal));
        });
}

void AnnotationDocument::raiseIntegrityHold(const IntegrityTrigger& trigger, const std::optional<std::string>& fileId) {
    const QuillarIntegrityHold hold = trigger.hold(fileId.value_or(fileId_), now());
    QuillarDataProtectionCenter::shared().raise(hold);
    setLastPersistError(hold.localizedReason());
}

void AnnotationDocument::clearIntegrityHold(const std::optional<std::string>& fileId) {
    const std::string id = fileId.value_or(fileId_);
    auto& center = QuillarDataProtectionCenter::shared();
    if (!center.hasHold(id)) return;
    center.clear(id);
    setLastPersistError(std::nullopt);
}

}  // namespace quillar
