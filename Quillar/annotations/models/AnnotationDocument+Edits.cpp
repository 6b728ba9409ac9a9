// The write interface of the document: insertions, the new image area, the field edits, deletions and the undo
// stack. Every edit keeps the annotation, the undo stack, the change log, the revision and the sidecar in step, in
// that order.
#include <algorithm>
#include <cmath>

#include "Quillar/annotations/FreeTextBox.h"
#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/reading/behavior/ReadingBehavior.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

namespace {

constexpr double defaultFreeTextSize = 14;

}  // namespace

// ---- shared steps

std::optional<std::size_t> AnnotationDocument::indexOf(const std::string& id) const {
    for (std::size_t i = 0; i < annotations_.size(); ++i)
        if (annotations_[i].id == id) return i;
    return std::nullopt;
}

void AnnotationDocument::fillAuthor(TextAnnotation& annotation) const {
    // Present values, empty ones included, stay: an edit never re-attributes someone else's annotation.
    if (!annotation.authorDisplayName) annotation.authorDisplayName = localActorName_;
    if (!annotation.authorProfileId) annotation.authorProfileId = localActorProfileID_;
}

void AnnotationDocument::markForSync(TextAnnotation& annotation) const {
    if (!zozuduItemKey_ || annotation.pendingOp != AnnotationPendingOp::none) return;
    annotation.pendingOp =
        annotation.serverAnnotationKey ? AnnotationPendingOp::update : AnnotationPendingOp::create;
}

AnnotationPendingOp AnnotationDocument::deletionMark() const {
    return zozuduItemKey_ ? AnnotationPendingOp::delete_ : AnnotationPendingOp::none;
}

void AnnotationDocument::finishChange(Completion done) {
    advanceRevision();
    persist([done = std::move(done)](bool) {
        if (done) done();
    });
}

// ---- insertion

void AnnotationDocument::insertAnnotation(const TextAnnotation& annotation, bool recordUndo, bool recordHistory_,
                                          Completion done) {
    TextAnnotation copy = annotation;
    fillAuthor(copy);
    attachAnchor(copy);
    if (auto index = indexOf(copy.id)) {
        annotations_[*index] = copy;
    } else {
        annotations_.push_back(copy);
    }
    emit annotationsChanged();
    if (recordUndo) pushUndo(AnnotationEdit::inserted(copy));
    if (recordHistory_) recordHistory(AnnotationHistoryAction::created, copy, false);
    finishChange(std::move(done));
}

TextAnnotation AnnotationDocument::addAnnotation(std::vector<AnnotationPosition> positions, std::int64_t r,
                                                 std::int64_t g, std::int64_t b, Completion done) {
    TextAnnotation annotation = TextAnnotation::makeImageArea(std::move(positions), TextAnnotation::RGBColor{r, g, b});
    annotation.createdAt = annotation.lastModified = now();  // the document's clock
    if (!zozuduItemKey_) annotation.pendingOp = AnnotationPendingOp::none;
    insertAnnotation(annotation, true, true, std::move(done));
    ReadingBehavior::shared().recordAnnotation(fileId_, AnnotationKind::image);
    QuillarMilestones::shared().record(QuillarMilestones::Step::firstAnnotation);
    QuillarAnalytics::trackFeatureUsed("image_annotation", std::nullopt, std::string("pdf"));
    return annotation;
}

// ---- field edits

bool AnnotationDocument::editAnnotation(const std::string& id, const KindSet& allowed,
                                        const std::function<bool(TextAnnotation&)>& change, Completion done) {
    const auto index = indexOf(id);
    const bool kindAllowed = index && (!allowed || allowed->contains(annotations_[*index].kind));
    TextAnnotation after;
    if (kindAllowed) {
        after = annotations_[*index];
        if (!change(after)) {
            if (done) done();
            return false;
        }
    } else {
        if (done) done();
        return false;
    }
    const TextAnnotation before = annotations_[*index];
    after.lastModified = now();
    markForSync(after);
    fillAuthor(after);
    annotations_[*index] = after;
    emit annotationsChanged();
    pushUndo(AnnotationEdit::replaced(before, after));
    recordHistory(AnnotationHistoryAction::updated, after, false, before);
    finishChange(std::move(done));
    return true;
}

bool AnnotationDocument::setPositions(const std::string& id, const KindSet& allowed,
                                      std::vector<AnnotationPosition> positions, Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            a.positions = std::move(positions);
            return true;
        },
        std::move(done));
}

bool AnnotationDocument::setComment(const std::string& id, const KindSet& allowed,
                                    const std::optional<std::string>& comment, Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            if (comment && !comment->empty()) {  // stored as given, blanks included
                const bool changed = a.comment != comment;
                a.comment = comment;
                return changed;
            }
            const bool hadComment = a.comment.has_value();
            a.comment = std::nullopt;
            return hadComment;
        },
        std::move(done));
}

bool AnnotationDocument::setColor(const std::string& id, const KindSet& allowed, std::int64_t r, std::int64_t g,
                                  std::int64_t b, Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            a.color = {r, g, b};
            return true;
        },
        std::move(done));
}

bool AnnotationDocument::setRotation(const std::string& id, const KindSet& allowed, double degrees,
                                     Completion done) {
    // A rotation that is no number would make every later write of the sidecar fail: refuse it here.
    if (!std::isfinite(degrees)) {
        if (done) done();
        return false;
    }
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            double reduced = std::fmod(degrees, 360.0);
            if (reduced < 0) reduced += 360;
            if (reduced >= 360) reduced = 0;  // a tiny negative angle rounds up to a full turn
            a.rotation = reduced == 0 ? 0.0 : reduced;  // no negative zero
            return true;
        },
        std::move(done));
}

bool AnnotationDocument::moveStickyNote(const std::string& id, const KindSet& allowed, std::int64_t page, double x,
                                        double y, Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            a.positions = {AnnotationPosition{{x, y}, {x, y}, page}};
            return true;
        },
        std::move(done));
}

bool AnnotationDocument::setFreeText(const std::string& id, const KindSet& allowed, std::string text,
                                     Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            a.text = text;
            if (!a.positions.empty()) {
                const AnnotationPosition& first = a.positions.front();
                const Point corner{std::min(first.topLeft.x, first.bottomRight.x),
                                   std::max(first.topLeft.y, first.bottomRight.y)};
                const Rect box = freeTextBox(text, corner, a.fontSize.value_or(defaultFreeTextSize));
                a.positions = {AnnotationPosition{{box.minX(), box.maxY()}, {box.maxX(), box.minY()}, first.page}};
            }
            return true;  // a refit always counts, also for the same text
        },
        std::move(done));
}

bool AnnotationDocument::updateStickyNote(const std::string& id, const KindSet& allowed, std::string text,
                                          std::int64_t r, std::int64_t g, std::int64_t b, Completion done) {
    return editAnnotation(
        id, allowed,
        [&](TextAnnotation& a) {
            a.text = std::move(text);
            a.color = {r, g, b};
            return true;
        },
        std::move(done));
}

// ---- deletion

bool AnnotationDocument::removeAnnotation(const std::string& id) {
    const auto index = indexOf(id);
    if (!index || annotations_[*index].tombstonedAt) return false;
    const TextAnnotation before = annotations_[*index];
    TextAnnotation& annotation = annotations_[*index];
    annotation.tombstonedAt = now();
    emit annotationsChanged();
    annotation.pendingOp = deletionMark();
    emit annotationsChanged();
    annotation.lastModified = now();
    emit annotationsChanged();
    if (before.serverAnnotationKey) suppressedRemoteIDs_.insert(*before.serverAnnotationKey);
    pushUndo(AnnotationEdit::removed(before));
    recordHistory(AnnotationHistoryAction::deleted, before, false, before);
    advanceRevision();
    ReadingBehavior::shared().recordDeletion(fileId_);
    return true;
}

// ---- the undo stack

void AnnotationDocument::pushUndo(AnnotationEdit edit) {
    undoStack_.push_back(std::move(edit));
    if (undoStack_.size() > maxUndo)
        undoStack_.erase(undoStack_.begin(), undoStack_.begin() + std::ptrdiff_t(undoStack_.size() - maxUndo));
    redoStack_.clear();
    lastEditAt_ = now();
    refreshUndoFlags();
}

}  // namespace quillar
