#include "Quillar/reading/behavior/ReadingBehavior.h"

namespace quillar {

ReadingBehavior& ReadingBehavior::shared() {
    static ReadingBehavior* behavior = new ReadingBehavior();  // used until the process ends
    return *behavior;
}

void ReadingBehavior::startSession(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    sessions_[fileId] = Session{fileId};
}

std::optional<ReadingBehavior::Session> ReadingBehavior::endSession(const std::string& fileId) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(fileId);
    if (found == sessions_.end()) return std::nullopt;
    Session session = std::move(found->second);
    sessions_.erase(found);
    return session;
}

std::optional<ReadingBehavior::Session> ReadingBehavior::currentSession(const std::string& fileId) const {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(fileId);
    if (found == sessions_.end()) return std::nullopt;
    return found->second;
}

template <class Change>
void ReadingBehavior::count(const std::string& fileId, Change change) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(fileId);
    if (found != sessions_.end()) change(found->second);
}

void ReadingBehavior::recordAnnotation(const std::string& fileId, AnnotationKind kind) {
    count(fileId, [kind](Session& session) {
        switch (kind) {
            case AnnotationKind::stickyNote: session.notes += 1; break;
            case AnnotationKind::freeText: session.textAnnotations += 1; break;
            case AnnotationKind::image: session.imageAnnotations += 1; break;
            case AnnotationKind::highlight:
            case AnnotationKind::underline: session.highlights += 1; break;
        }
    });
}

void ReadingBehavior::recordDeletion(const std::string& fileId) {
    count(fileId, [](Session& session) { session.deleted += 1; });
}

void ReadingBehavior::recordInkStroke(const std::string& fileId) {
    count(fileId, [](Session& session) { session.inkStrokes += 1; });
}

void ReadingBehavior::resetForTesting() {
    std::lock_guard lock(mutex_);
    sessions_.clear();
}

}  // namespace quillar
