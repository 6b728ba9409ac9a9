// What the sync engine reports back after pushing, and the two views of the annotations the rest of the program
// counts and shows. None of these persists: the sync engine persists after each pass.
#include <algorithm>

#include "Quillar/annotations/models/AnnotationDocument.h"

namespace quillar {

namespace {

// A remote time further ahead of the local clock than this comes from a wrong remote clock.
constexpr auto remoteClockSlack = std::chrono::seconds(300);

}  // namespace

void AnnotationDocument::markPushed(const std::string& id, const std::optional<std::string>& remoteKey,
                                    TimePoint serverModified) {
    const auto index = indexOf(id);
    if (!index) return;
    TextAnnotation& annotation = annotations_[*index];
    if (remoteKey) annotation.serverAnnotationKey = remoteKey;
    annotation.pendingOp = AnnotationPendingOp::none;
    const TimePoint current = now();
    annotation.lastModified = serverModified - current > remoteClockSlack ? current : serverModified;
    annotation.ackedRemoteModified = serverModified;  // as the server said, so the next pull compares like with like
    emit annotationsChanged();
    advanceRevision();
}

void AnnotationDocument::confirmRemoteDelete(const std::string& id) {
    const auto index = indexOf(id);
    if (!index) return;
    TextAnnotation& annotation = annotations_[*index];
    annotation.pendingOp = AnnotationPendingOp::none;
    if (!annotation.tombstonedAt) annotation.tombstonedAt = now();
    if (annotation.serverAnnotationKey) suppressedRemoteIDs_.insert(*annotation.serverAnnotationKey);
    emit annotationsChanged();
    advanceRevision();
}

void AnnotationDocument::setRemoteId(const std::string& id, const std::string& remoteKey) {
    const auto index = indexOf(id);
    if (!index) return;
    annotations_[*index].serverAnnotationKey = remoteKey;
    emit annotationsChanged();
    advanceRevision();
}

std::int64_t AnnotationDocument::pendingPushCount() const {
    return std::count_if(annotations_.begin(), annotations_.end(), [](const TextAnnotation& a) {
        return a.pendingOp == AnnotationPendingOp::create || a.pendingOp == AnnotationPendingOp::update ||
               a.pendingOp == AnnotationPendingOp::delete_;
    });
}

std::vector<TextAnnotation> AnnotationDocument::liveAnnotations() const {
    std::vector<TextAnnotation> live;
    for (const auto& annotation : annotations_)
        if (!annotation.tombstonedAt && annotation.pendingOp != AnnotationPendingOp::delete_)
            live.push_back(annotation);
    return live;
}

}  // namespace quillar
