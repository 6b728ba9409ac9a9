// Merging a pull from the remote library, taken as the complete remote state of the paper, into the document in one
// pass on the main thread: remote changes and deletions, clashes with local work, remote copies of local annotations
// that were never acknowledged, and new remote annotations; guarded against empty or truncated pulls and a remote
// clock that runs ahead.
#include <QPointer>
#include <unordered_map>
#include <unordered_set>

#include "Quillar/annotations/models/AnnotationDocument.h"
#include "Quillar/annotations/sync/AnnotationSyncEngine.h"
#include "Quillar/app/RemotePullAssessment.h"
#include "Quillar/foundation/account/ProfileDirectory.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

constexpr auto remoteClockSlack = std::chrono::seconds(300);
// A remote time must be this much after a local or acknowledged one to count as a later change.
constexpr auto laterBy = std::chrono::milliseconds(750);

bool positionsMatch(const TextAnnotation& local, const RemoteAnnotationDTO& remote) {
    if (AnnotationSyncEngine::boxesOverlap(local.positions, remote.positions)) return true;
    return local.kind == AnnotationKind::stickyNote &&
           AnnotationSyncEngine::centresClose(local.positions, remote.positions);
}

bool matches(const TextAnnotation& local, const RemoteAnnotationDTO& remote) {
    return AnnotationSyncEngine::kindMatchesRemoteType(local.kind, remote.type) && positionsMatch(local, remote);
}

}  // namespace

RemotePullOutcome AnnotationDocument::applyRemotePull(const std::vector<RemoteAnnotationDTO>& records) {
    RemotePullOutcome outcome;
    const TimePoint current = now();
    const auto profiles = profiles_.lock();

    // 1. The remote index; of two records with one key, the first in pull order is the one used.
    std::unordered_map<std::string, const RemoteAnnotationDTO*> remoteIndex;
    std::set<std::string> pulledKeys;
    for (const auto& record : records) {
        if (!record.id) continue;
        remoteIndex.try_emplace(*record.id, &record);
        pulledKeys.insert(*record.id);
    }

    // 2. The trust check: an untrusted pull is applied but deletes nothing.
    std::set<std::string> acknowledged;
    for (const auto& a : annotations_)
        if (a.serverAnnotationKey && !a.tombstonedAt && a.ackedRemoteModified) acknowledged.insert(*a.serverAnnotationKey);
    outcome.distrust = assessRemotePull(acknowledged, pulledKeys);
    if (outcome.distrust) raiseIntegrityHold(IntegrityTrigger::remoteDistrusted(*outcome.distrust));
    const bool untrusted = outcome.distrust.has_value();

    // 3. Every annotation present now that the remote side knows (appended ones are not visited).
    const std::size_t count = annotations_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TextAnnotation& local = annotations_[i];
        if (!local.serverAnnotationKey) continue;
        const std::string key = *local.serverAnnotationKey;
        const auto found = remoteIndex.find(key);
        const RemoteAnnotationDTO* remote = found == remoteIndex.end() ? nullptr : found->second;

        if (!local.tombstonedAt && remote) {
            const TimePoint remoteTime = remote->lastModified.value_or(distantPast);
            bool changed = false, newer = false;
            if (remoteTime - current > remoteClockSlack) {
                outcome.clockSkew = true;
                // A wrong remote clock makes the time meaningless, but once that very time is acknowledged the
                // record is the one already taken: taking it again on every pull would only churn the log.
                changed = !(local.ackedRemoteModified && *local.ackedRemoteModified == remoteTime);
            } else {
                changed = newer = remoteTime - local.lastModified > laterBy;
                if (local.ackedRemoteModified) changed = remoteTime - *local.ackedRemoteModified > laterBy;
            }
            if (local.pendingOp == AnnotationPendingOp::none) {
                if (AnnotationSyncEngine::isStickyNoteEcho(local, *remote)) {
                    // A record without a time leaves the acknowledged time alone rather than store a date no file
                    // can hold.
                    if (remote->lastModified) local.ackedRemoteModified = remoteTime;
                    emit annotationsChanged();
                } else if (changed || newer) {
                    const TextAnnotation before = local;
                    local = TextAnnotation::fromRemote(*remote, before.id, profiles.get(), current);
                    emit annotationsChanged();
                    recordHistory(AnnotationHistoryAction::syncedFromRemote, annotations_[i], true, before);
                    outcome.applied += 1;
                } else if (!local.ackedRemoteModified && remote->lastModified) {
                    local.ackedRemoteModified = remoteTime;
                    emit annotationsChanged();
                }
            } else if (changed) {
                local.pendingOp = AnnotationPendingOp::conflict;
                if (!local.conflictKind) local.conflictKind = AnnotationConflictKind::edited;
                conflictRemotes_[local.id] = *remote;
                emit annotationsChanged();
                outcome.conflicts += 1;
            }
        } else if (!local.tombstonedAt) {
            if (untrusted) continue;
            if (local.pendingOp == AnnotationPendingOp::update || local.pendingOp == AnnotationPendingOp::conflict) {
                local.pendingOp = AnnotationPendingOp::conflict;
                local.conflictKind = AnnotationConflictKind::remoteDeleted;
                conflictRemotes_.erase(local.id);
                emit annotationsChanged();
                outcome.conflicts += 1;
            } else {
                const TextAnnotation before = local;
                local.tombstonedAt = current;
                local.pendingOp = AnnotationPendingOp::none;
                local.conflictKind = std::nullopt;
                local.lastModified = current;
                suppressedRemoteIDs_.insert(key);
                emit annotationsChanged();
                recordHistory(AnnotationHistoryAction::deleted, before, true, before);
                outcome.applied += 1;
            }
        } else if (local.pendingOp == AnnotationPendingOp::none && remote) {
            // Listed again: the tombstone comes back to life with the remote content.
            local = TextAnnotation::fromRemote(*remote, local.id, profiles.get(), current);
            suppressedRemoteIDs_.erase(key);
            emit annotationsChanged();
            recordHistory(AnnotationHistoryAction::syncedFromRemote, annotations_[i], true);
            outcome.applied += 1;
        }
    }

    // 4. Records no local annotation knows.
    std::unordered_set<std::string> localKeys;
    for (const auto& a : annotations_)
        if (a.serverAnnotationKey) localKeys.insert(*a.serverAnnotationKey);
    for (const auto& record : records) {
        if (!record.id) continue;
        const std::string& key = *record.id;
        if (remoteIndex.at(key) != &record) continue;  // a later record of a key already taken
        if (suppressedRemoteIDs_.contains(key) || localKeys.contains(key)) continue;

        // 4a. The late echo of a local deletion: adopt the key so that the next push deletes the remote copy.
        auto echo = std::find_if(annotations_.begin(), annotations_.end(), [&](const TextAnnotation& a) {
            return a.tombstonedAt && !a.serverAnnotationKey && matches(a, record);
        });
        if (echo != annotations_.end()) {
            echo->serverAnnotationKey = key;
            echo->pendingOp = AnnotationPendingOp::delete_;
            suppressedRemoteIDs_.insert(key);
            emit annotationsChanged();
            continue;
        }

        // 4b. A local annotation still waiting to be created that the remote side already holds.
        auto duplicate = std::find_if(annotations_.begin(), annotations_.end(), [&](const TextAnnotation& a) {
            const bool waiting = a.pendingOp == AnnotationPendingOp::create ||
                                 (a.pendingOp == AnnotationPendingOp::conflict &&
                                  a.conflictKind == AnnotationConflictKind::duplicate);
            return !a.tombstonedAt && !a.serverAnnotationKey && waiting && matches(a, record);
        });
        if (duplicate != annotations_.end()) {
            duplicate->pendingOp = AnnotationPendingOp::conflict;
            duplicate->conflictKind = AnnotationConflictKind::duplicate;
            conflictRemotes_[duplicate->id] = record;
            emit annotationsChanged();
            outcome.conflicts += 1;
            continue;
        }

        // 4c. A new remote annotation.
        if (record.lastModified && *record.lastModified - current > remoteClockSlack) outcome.clockSkew = true;
        annotations_.push_back(TextAnnotation::fromRemote(record, lowercased(makeUUIDString()), profiles.get(), current));
        emit annotationsChanged();
        recordHistory(AnnotationHistoryAction::syncedFromRemote, annotations_.back(), true);
        outcome.applied += 1;
    }

    // 5. Finish.
    if (outcome.clockSkew) raiseIntegrityHold(IntegrityTrigger::remoteClockSkew());
    advanceRevision();
    if (auto structure = cachedAST_(fileId_)) {
        // Annotations taken from the remote side carry no anchor until this runs.
        MainQueue::shared().post([self = QPointer<AnnotationDocument>(this), structure = std::move(*structure)] {
            if (self) self->refreshAnchors(structure, false);
        });
    }
    return outcome;
}

}  // namespace quillar
