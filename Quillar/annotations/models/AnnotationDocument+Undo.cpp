// Undo and redo of text annotation edits. An edit holds whole annotation states; reverting or repeating it writes a
// stored state back. The edit leaves its stack before its step runs and reaches the other one after the step, so a
// second undo started while a redone insertion is still being written takes the next edit.
#include <QPointer>

#include "Quillar/annotations/models/AnnotationDocument.h"

namespace quillar {

namespace {

// The annotation an edit is logged with: the inserted or removed one, or the state a replacement led to.
const TextAnnotation& loggedAnnotation(const AnnotationEdit& edit) {
    return std::visit(
        [](const auto& change) -> const TextAnnotation& {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, AnnotationEdit::Replaced>) {
                return change.after;
            } else {
                return change.annotation;
            }
        },
        edit.change);
}

bool samePositions(const std::vector<AnnotationPosition>& a, const std::vector<AnnotationPosition>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].topLeft != b[i].topLeft || a[i].bottomRight != b[i].bottomRight || a[i].page != b[i].page)
            return false;
    return true;
}

}  // namespace

void AnnotationDocument::undo(Completion done) {
    if (undoStack_.empty()) {
        if (done) done();
        return;
    }
    AnnotationEdit edit = std::move(undoStack_.back());
    undoStack_.pop_back();
    std::visit(
        [this](const auto& change) {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, AnnotationEdit::Inserted>) {
                withdrawInsertion(change.annotation);
            } else if constexpr (std::is_same_v<Change, AnnotationEdit::Removed>) {
                restoreRemoved(change.annotation);
            } else {
                applyAnnotationState(change.before, false);
            }
        },
        edit.change);
    finishUndoStep(std::move(edit), true, std::move(done));
}

void AnnotationDocument::redo(Completion done) {
    if (redoStack_.empty()) {
        if (done) done();
        return;
    }
    AnnotationEdit edit = std::move(redoStack_.back());
    redoStack_.pop_back();
    if (const auto* inserted = std::get_if<AnnotationEdit::Inserted>(&edit.change)) {
        // The insertion advances the revision and writes on its own; the rest follows once it has written.
        const TextAnnotation annotation = inserted->annotation;
        insertAnnotation(annotation, false, false,
                         [self = QPointer<AnnotationDocument>(this), edit = std::move(edit), done]() mutable {
                             if (self) {
                                 self->finishUndoStep(std::move(edit), false, std::move(done));
                             } else if (done) {
                                 done();
                             }
                         });
        return;
    }
    std::visit(
        [this](const auto& change) {
            using Change = std::decay_t<decltype(change)>;
            if constexpr (std::is_same_v<Change, AnnotationEdit::Removed>) {
                reapplyRemoval(change.annotation.id, change.annotation);
            } else if constexpr (std::is_same_v<Change, AnnotationEdit::Replaced>) {
                applyAnnotationState(change.after, false);
            }
        },
        edit.change);
    finishUndoStep(std::move(edit), false, std::move(done));
}

void AnnotationDocument::finishUndoStep(AnnotationEdit edit, bool undoing, Completion done) {
    recordHistory(undoing ? AnnotationHistoryAction::undid : AnnotationHistoryAction::redid, loggedAnnotation(edit),
                  false);
    // Moved as it is: redo neither trims the undo stack nor ends the redo chain.
    (undoing ? redoStack_ : undoStack_).push_back(std::move(edit));
    lastEditAt_ = now();
    refreshUndoFlags();
    finishChange(std::move(done));
}

void AnnotationDocument::withdrawInsertion(const TextAnnotation& inserted) {
    const auto index = indexOf(inserted.id);
    if (!index) return;
    TextAnnotation& current = annotations_[*index];
    // Judged by the annotation as it is now: it may have been pushed since it was inserted.
    if (!current.serverAnnotationKey &&
        (current.pendingOp == AnnotationPendingOp::create || current.kind == AnnotationKind::underline)) {
        annotations_.erase(annotations_.begin() + std::ptrdiff_t(*index));
    } else {
        current.tombstonedAt = now();
        current.pendingOp = deletionMark();
        current.lastModified = now();
    }
    emit annotationsChanged();
}

void AnnotationDocument::restoreRemoved(const TextAnnotation& removed) {
    TextAnnotation restored = removed;
    restored.tombstonedAt = std::nullopt;
    const auto index = indexOf(removed.id);
    const TextAnnotation* existing = index ? &annotations_[*index] : nullptr;

    std::optional<std::string> key = removed.serverAnnotationKey;
    if (!key && existing) key = existing->serverAnnotationKey;
    if (key) suppressedRemoteIDs_.erase(*key);

    if (zozuduItemKey_ && existing && existing->tombstonedAt && existing->pendingOp == AnnotationPendingOp::none) {
        // The deletion was pushed and confirmed: the remote copy is gone, so this comes back as a new annotation.
        restored.serverAnnotationKey = std::nullopt;
        restored.pendingOp = AnnotationPendingOp::create;
        restored.lastModified = now();
        restored.ackedRemoteModified = std::nullopt;
    } else if (restored.pendingOp == AnnotationPendingOp::delete_) {
        restored.pendingOp = removed.serverAnnotationKey ? AnnotationPendingOp::update : AnnotationPendingOp::create;
    }

    if (index) {
        annotations_[*index] = std::move(restored);
    } else {
        annotations_.push_back(std::move(restored));
    }
    emit annotationsChanged();
}

void AnnotationDocument::applyAnnotationState(const TextAnnotation& state, bool recordUndo) {
    TextAnnotation restored = state;
    const auto index = indexOf(restored.id);
    if (!index) {
        attachAnchor(restored);
        annotations_.push_back(std::move(restored));
        emit annotationsChanged();
        return;
    }
    const TextAnnotation current = annotations_[*index];
    if (!samePositions(restored.positions, current.positions) || !restored.anchor) {
        // The anchor follows the geometry that comes back.
        restored.anchor = std::nullopt;
        attachAnchor(restored);
    }
    if (recordUndo) pushUndo(AnnotationEdit::replaced(current, restored));
    annotations_[*index] = std::move(restored);
    emit annotationsChanged();
}

void AnnotationDocument::reapplyRemoval(const std::string& id, const TextAnnotation& removed) {
    if (const auto index = indexOf(id)) {
        TextAnnotation& current = annotations_[*index];
        const std::optional<std::string> key =
            current.serverAnnotationKey ? current.serverAnnotationKey : removed.serverAnnotationKey;
        current.tombstonedAt = now();
        current.pendingOp = deletionMark();
        current.lastModified = now();
        if (key) suppressedRemoteIDs_.insert(*key);
    } else {
        TextAnnotation tombstone = removed;
        tombstone.tombstonedAt = now();
        tombstone.pendingOp = deletionMark();
        tombstone.lastModified = now();
        if (tombstone.serverAnnotationKey) suppressedRemoteIDs_.insert(*tombstone.serverAnnotationKey);
        annotations_.push_back(std::move(tombstone));
    }
    emit annotationsChanged();
}

}  // namespace quillar
