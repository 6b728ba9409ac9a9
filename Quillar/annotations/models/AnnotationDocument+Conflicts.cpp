// The user's two decisions outside the ordinary edits: which side of a sync conflict to keep, and bringing back an
// annotation state from the change log.
#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

void AnnotationDocument::resolveConflictKeepingLocal(const std::string& id, Completion done) {
    const auto index = indexOf(id);
    if (!index || annotations_[*index].pendingOp != AnnotationPendingOp::conflict) {
        if (done) done();
        return;
    }
    const auto kind = annotations_[*index].conflictKind.value_or(AnnotationConflictKind::edited);
    const std::optional<RemoteAnnotationDTO> remote = conflictRemote(id);
    {
        TextAnnotation& local = annotations_[*index];
        switch (kind) {
            case AnnotationConflictKind::edited:
                // The remote change is now known and overruled: the next push sends the local version over it.
                if (remote) local.ackedRemoteModified = remote->lastModified;
                local.pendingOp = local.serverAnnotationKey ? AnnotationPendingOp::update : AnnotationPendingOp::create;
                break;
            case AnnotationConflictKind::remoteDeleted:
                local.serverAnnotationKey = std::nullopt;
                local.ackedRemoteModified = std::nullopt;
                local.pendingOp = AnnotationPendingOp::create;
                break;
            case AnnotationConflictKind::duplicate:
                local.pendingOp = AnnotationPendingOp::create;
                break;
        }
    }
    if (kind == AnnotationConflictKind::duplicate && remote && remote->id) {
        // Both stay: the local one is pushed as new, the remote one lives on beside it.
        const bool known = std::any_of(annotations_.begin(), annotations_.end(), [&](const TextAnnotation& a) {
            return a.serverAnnotationKey == remote->id;
        });
        if (!known) {
            const auto profiles = profiles_.lock();
            annotations_.push_back(
                TextAnnotation::fromRemote(*remote, lowercased(makeUUIDString()), profiles.get(), now()));
            emit annotationsChanged();
            recordHistory(AnnotationHistoryAction::syncedFromRemote, annotations_.back(), true);
        }
    }
    TextAnnotation& local = annotations_[*index];  // the append may have moved it
    local.conflictKind = std::nullopt;
    local.lastModified = now();
    emit annotationsChanged();
    conflictRemotes_.erase(id);
    recordHistory(AnnotationHistoryAction::conflictKeptLocal, local, false);
    finishChange(std::move(done));
}

void AnnotationDocument::resolveConflictKeepingRemote(const std::string& id, Completion done) {
    const auto index = indexOf(id);
    if (!index || annotations_[*index].pendingOp != AnnotationPendingOp::conflict) {
        if (done) done();
        return;
    }
    const TextAnnotation local = annotations_[*index];
    if (local.conflictKind == AnnotationConflictKind::remoteDeleted) {
        TextAnnotation& accepted = annotations_[*index];
        accepted.tombstonedAt = now();
        accepted.pendingOp = AnnotationPendingOp::none;  // nothing left to push
        accepted.conflictKind = std::nullopt;
        accepted.lastModified = now();
        if (local.serverAnnotationKey) suppressedRemoteIDs_.insert(*local.serverAnnotationKey);
    } else {
        const std::optional<RemoteAnnotationDTO> remote = conflictRemote(id);
        if (!remote) {
            if (done) done();
            return;
        }
        const auto profiles = profiles_.lock();
        annotations_[*index] = TextAnnotation::fromRemote(*remote, id, profiles.get(), now());
    }
    emit annotationsChanged();
    conflictRemotes_.erase(id);
    // The discarded local version stays restorable from the log.
    recordHistory(AnnotationHistoryAction::conflictKeptRemote, annotations_[*index], true, local);
    finishChange(std::move(done));
}

std::optional<TextAnnotation> AnnotationDocument::restoreFromHistory(const std::string& entryId, Completion done) {
    const auto entry = std::find_if(changeLog_.begin(), changeLog_.end(),
                                    [&](const AnnotationHistoryEntry& e) { return e.id == entryId; });
    if (entry == changeLog_.end() || !entry->before) {
        if (done) done();
        return std::nullopt;
    }
    const TextAnnotation state = *entry->before;
    const auto index = indexOf(state.id);
    TextAnnotation restored;
    if (index && !annotations_[*index].tombstonedAt &&
        annotations_[*index].pendingOp != AnnotationPendingOp::conflict) {
        // In place: only what the user sees of the annotation comes back; comment, author, anchor and sync fields
        // stay as they are now.
        const TextAnnotation current = annotations_[*index];
        restored = current;
        restored.kind = state.kind;
        restored.positions = state.positions;
        restored.color = state.color;
        restored.text = state.text;
        restored.lastModified = now();
        markForSync(restored);
        annotations_[*index] = restored;
        emit annotationsChanged();
        pushUndo(AnnotationEdit::replaced(current, restored));
    } else {
        // As a new copy beside the tombstone (which keeps its pending deletion) or the annotation in conflict.
        restored = state;
        restored.id = lowercased(makeUUIDString());
        restored.serverAnnotationKey = std::nullopt;
        restored.ackedRemoteModified = std::nullopt;
        restored.tombstonedAt = std::nullopt;
        restored.conflictKind = std::nullopt;
        restored.pendingOp = AnnotationPendingOp::none;
        restored.lastModified = now();
        fillAuthor(restored);
        if (zozuduItemKey_) restored.pendingOp = AnnotationPendingOp::create;
        annotations_.push_back(restored);
        emit annotationsChanged();
        pushUndo(AnnotationEdit::inserted(restored));
    }
    recordHistory(AnnotationHistoryAction::restored, restored, false);
    finishChange(std::move(done));
    return restored;
}

}  // namespace quillar
