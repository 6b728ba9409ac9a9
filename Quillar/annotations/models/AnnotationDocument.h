#pragma once
// The text annotations of the paper open in a reader pane: highlights, underlines, sticky notes, free-text boxes and
// image areas, with their change log, undo and redo, integrity holds and the paper's sidecar on disk. The reader
// creates one per pane, re-points it with rebind, hydrates it with load, and binds its views to the notified
// properties. Every read and write of the sidecar goes through the document's own AnnotationStore.
//
// Threads
//   The document lives on the main thread; every field is read and written there only. Store work (reading,
//   counting, writing the sidecar) runs through the store executor (one worker queue shared by all documents, so the
//   writes of one paper reach the disk in the order they were made); index refreshes, backup encoding and anchor
//   building run through the detached executor. Work handed off carries values only, never the document; its result
//   comes back by MainQueue::post and is dropped when the document is gone. Operations that would await take a
//   continuation, called on the main thread when they end (also when they end early).
//
// Order of effects
//   Every change of the content runs in one order: the change in memory; where the operation keeps them, an undo
//   edit and a change-log entry; `revision` advanced by one (wrapping); last the write (persist), whose result the
//   change does not look at. A load keeps the file id and the rebind generation it started with and drops its
//   result at any step where either moved, so a late load never fills the paper the document was re-pointed at.
//
// Feature files
//   AnnotationDocument.cpp            creation, keys, rebind, author names, library item key, queries, undo flags
//   AnnotationDocument+Loading.cpp    load with the adoption of a by-document mirror, the restore notice
//   AnnotationDocument+Integrity.cpp  the write guard, raising and clearing integrity holds
//   AnnotationDocument+Persist.cpp    snapshots, the sidecar write, the index refresh, the encoded file
//   AnnotationDocument+Backup.cpp     handing a written file to the cloud backup
//   AnnotationDocument+History.cpp    change-log entries
//   AnnotationDocument+Anchors.cpp    structural anchors and re-anchoring after a content change
//   AnnotationDocument+Edits.cpp      insertions, field edits, deletions and the undo stack
//   AnnotationDocument+Undo.cpp       undo and redo
//   AnnotationDocument+Sync.cpp       push results from the sync engine, pending and live annotations
//   AnnotationDocument+RemotePull.cpp merging the remote library's annotations into the document
//   AnnotationDocument+Conflicts.cpp  settling sync conflicts, restoring from the change log
//   AnnotationDocument+Mirror.cpp     marks in the shown PDF, superseded marks of an earlier export
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/annotations/AnnotationDocumentFile.h"
#include "Quillar/annotations/AnnotationHistoryAction.h"
#include "Quillar/annotations/anchors/ReanchorPlan.h"
#include "Quillar/annotations/document/AnnotationEdit.h"
#include "Quillar/annotations/document/AnnotationPersistSnapshot.h"
#include "Quillar/annotations/document/IntegrityTrigger.h"
#include "Quillar/annotations/document/ReanchorSummary.h"
#include "Quillar/annotations/document/RemotePullOutcome.h"
#include "Quillar/annotations/mirror/PDFMarkTarget.h"
#include "Quillar/annotations/document/WriteRefusal.h"
#include "Quillar/annotations/store/AnnotationStore.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/library/catalog/records/RemoteAnnotationDTO.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

class ProfileDirectory;
class ProfileNameProvider;

class AnnotationDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader creates the annotation document of each pane.")
    Q_PROPERTY(quint64 revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(bool isHydrating READ isHydrating NOTIFY isHydratingChanged)
    // Empty for none.
    Q_PROPERTY(QString lastPersistError READ lastPersistErrorText NOTIFY lastPersistErrorChanged)

public:
    using AnnotationEdit = quillar::AnnotationEdit;
    using Path = std::filesystem::path;

    // Runs a piece of work somewhere other than the main thread (or inline, in tests).
    using Executor = std::function<void(std::function<void()> work)>;
    // Called on the main thread when an operation that would await has ended.
    using Completion = std::function<void()>;
    using PersistCompletion = std::function<void(bool written)>;

    // What a document works with besides its paper; each has a default.
    struct Services {
        std::shared_ptr<AnnotationStore> store;  // a new store of its own
        Executor storeExecutor;                  // the annotation documents' store queue
        Executor detachedExecutor;               // a thread per piece of work
        std::shared_ptr<Clock> clock;            // the shared clock
        // The cached structure of a paper (DocumentASTCache::shared().cachedAST).
        std::function<std::optional<DocumentAST>(const std::string& fileId)> cachedAST;
        // Rewrites the paper's annotations in the library index (LibraryIndex::shared().replaceAnnotations); runs
        // through the detached executor.
        std::function<void(const std::string& fileId, const std::vector<TextAnnotation>& annotations)>
            replaceAnnotations;
        // The PDF's content hash as the PDF file store recorded it (PDFFileStore's meta); reads a file.
        std::function<std::optional<std::string>(const std::string& fileId)> storedContentSha1;
        // Anchors for the live annotations that lack a current one, as (annotation id, anchor) in annotation order
        // (AnnotationDocument::buildMissingAnchors); runs through the detached executor on copies.
        std::function<std::vector<std::pair<std::string, StructuralAnchor>>(
            const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
            const std::string& contentSha1)>
            buildMissingAnchors;
        // The re-anchoring plan of the annotations against the PDF (AnnotationDocument::planReanchoring); runs
        // through the detached executor on copies.
        std::function<ReanchorPlan(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                                   const std::string& contentSha1, const Path& pdfURL)>
            makeReanchorPlan;
    };

    // What the manual backup of one paper takes.
    struct EncodedFile {
        std::string bytes;
        std::int64_t liveAnnotationCount = 0;
        TimePoint updatedAt;
    };

    // Earlier than any edit, and still far enough from the clock's limits that time differences do not overflow.
    static constexpr TimePoint distantPast = TimePoint(Duration(std::numeric_limits<Duration::rep>::min() / 4));
    static constexpr std::size_t maxUndo = 50;
    static constexpr std::size_t maxHistory = 500;

    // The document of a paper, empty and not hydrating; it observes structure builds and sidecar restores from
    // here on. The keys are set afterwards with setKeys, then load hydrates it.
    AnnotationDocument(std::string fileId, std::optional<Path> pdfURL, Services services = {},
                       QObject* parent = nullptr);
    ~AnnotationDocument() override;

    // ---- state and lifecycle (AnnotationDocument.cpp)

    // Each key trimmed of white space and line breaks; empty or none stores none.
    void setKeys(const std::optional<std::string>& zozuduItemKey, const std::optional<std::string>& ownBackupKey);
    // Re-points the document at another paper and empties it, hydrating until the next load has applied its
    // result; the store forgets what it cached of the new paper. Does not load: the caller calls load next.
    void rebind(std::string fileId, std::optional<Path> pdfURL, const std::optional<std::string>& zozuduItemKey,
                const std::optional<std::string>& ownBackupKey);
    // Writes the profile directory's known names into the annotations' author names (nothing without directory).
    void applyAuthorNames();
    // Looks up the names of every author and actor (the directory asks its provider off the main thread), writes
    // them into the annotations and the change log and persists; nothing without a directory, while hydrating or
    // without any profile id.
    void refreshAuthorNames(Completion done = {});
    // The paper became (or stopped being) a library item: the key trimmed (empty is none), the own backup key
    // dropped; a paper that just became an item marks its unsynced live annotations for creation and persists.
    void setLibraryItemKey(const std::optional<std::string>& key, Completion done = {});
    // canUndo and canRedo published from the stacks (on every call), then onHistoryFlagsChanged.
    void refreshUndoFlags();

    // Whether any annotation waits for a create, update or delete to be pushed.
    bool hasPendingPushes() const;
    // Annotations in sync conflict and not tombstoned, in stored order.
    std::vector<TextAnnotation> conflictedAnnotations() const;
    std::optional<RemoteAnnotationDTO> conflictRemote(const std::string& annotationId) const;

    // ---- loading (AnnotationDocument+Loading.cpp)

    // Hydrates the document from the paper's sidecar (read from disk). A paper without annotations of its own
    // adopts the by-document mirror of its backup document id when that one names this paper or no paper, writing
    // it to the paper's own place. A failure empties the document under an integrity hold. Never throws.
    void load(Completion done = {});

    // ---- integrity holds (AnnotationDocument+Integrity.cpp)

    // The write guard for a snapshot, judged against the stored sidecar at the place the write would use; none
    // allows the write. Changes nothing.
    void assessWrite(const AnnotationPersistSnapshot& snapshot,
                     std::function<void(std::optional<WriteRefusal>)> done);
    // Raises the trigger's hold on the file (the document's own when none) and shows its reason text in
    // lastPersistError.
    void raiseIntegrityHold(const IntegrityTrigger& trigger, const std::optional<std::string>& fileId = std::nullopt);
    // Lifts every hold of the file (the document's own when none) and clears lastPersistError; nothing when the
    // file has no hold.
    void clearIntegrityHold(const std::optional<std::string>& fileId = std::nullopt);

    // ---- persisting (AnnotationDocument+Persist.cpp, AnnotationDocument+Backup.cpp)

    // Writes the document's state as the paper's sidecar: false while hydrating, true for a sample paper (never
    // written), else the outcome of writeSnapshot.
    void persist(PersistCompletion done = {});
    AnnotationPersistSnapshot makePersistSnapshot() const;
    // Refused (false) for a held paper and when the write guard refuses (raising a writeRefused hold); otherwise
    // writes the sidecar and its mirror, refreshes the library index, clears lastPersistError and hands the file to
    // the cloud backup. A failed write shows its error in lastPersistError.
    void writeSnapshot(const AnnotationPersistSnapshot& snapshot, PersistCompletion done = {});
    // Records the paper's backup as owed and, unless the quota block holds, queues its encoding behind the ones
    // before it. Nothing for a sample paper, a paper under a hold that stops its backup, or an empty document id.
    void scheduleCloudBackup(const AnnotationDocumentFile& file, TimePoint updatedAt,
                             const std::optional<std::string>& fileId = std::nullopt,
                             const std::optional<std::string>& backupDocumentId = std::nullopt);
    // The document as sidecar bytes, for the manual backup of one paper. Throws the encoding error.
    EncodedFile encodedDocumentFile() const;
    // The paper's backup document id: own backup key, else library item key, else "local-" and the file id.
    std::string cloudBackupDocumentId() const;

    // ---- change log (AnnotationDocument+History.cpp)

    // Inserts one entry for the change at the front of the log (at most maxHistory kept), attributed to the
    // annotation's author or to the local user. Touches neither revision nor the disk.
    void recordHistory(AnnotationHistoryAction action, const TextAnnotation& annotation, bool actorIsAuthor,
                       const std::optional<TextAnnotation>& before = std::nullopt);

    // ---- structural anchors (AnnotationDocument+Anchors.cpp)

    // Gives an annotation being created or edited an anchor from the cached structure (also none, when no block
    // fits); nothing when it has one, is tombstoned or no structure is cached.
    void attachAnchor(TextAnnotation& annotation) const;
    // When a live annotation is anchored against other content of the paper's PDF, moves the annotations to where
    // the plan places them (marked for sync on a library paper, each with an "updated" log entry), persists,
    // publishes lastReanchor and reports it. `done` gets the number moved.
    void reanchorIfContentChanged(const DocumentAST& structure, const std::string& contentSha1,
                                  std::function<void(std::int64_t moved)> done = {});
    // The re-anchoring plan against the PDF: its export sources read from the file, its page text measured; a PDF
    // that cannot be opened gives a plan that moves nothing. Reads the file: run it off the main thread.
    static ReanchorPlan planReanchoring(const std::vector<TextAnnotation>& annotations, const DocumentAST& structure,
                                       const std::string& contentSha1, const Path& pdfURL);
    // The anchors StructuralAnchor::make builds for the live annotations without a current anchor.
    static std::vector<std::pair<std::string, StructuralAnchor>> buildMissingAnchors(
        const std::vector<TextAnnotation>& annotations, const DocumentAST& structure, const std::string& contentSha1);

    // Anchors the annotations of the paper that lack a current anchor from its structure (built off the main thread,
    // applied by id), advancing the revision and persisting when any changed; with `reportResolution`, reports how
    // well the live annotations are anchored. Nothing for another paper's structure or while hydrating. `done`
    // gets the number of annotations changed.
    void refreshAnchors(const DocumentAST& structure, bool reportResolution,
                        std::function<void(std::int64_t changed)> done = {});
    // Observes "DocumentASTCache.didBuild" (on the main queue) for the document's life: a structure built for the
    // paper shown refreshes its anchors.
    void observeStructureBuilds();

    // ---- edits (AnnotationDocument+Edits.cpp)
    //
    // Each edit that applies changes the annotation, pushes one undo edit, records one change-log entry, advances the
    // revision and persists, then calls `done` (also when it changed nothing). Annotations are found by id, the first
    // match, tombstones included. `allowed` (when given) limits the kinds an edit may change.

    using KindSet = std::optional<std::set<AnnotationKind>>;
    // Stores the annotation (its author filled, an anchor attached when it lacks one) in the place of the one with
    // its id, or at the end; its time stamps and sync mark stand as given.
    void insertAnnotation(const TextAnnotation& annotation, bool recordUndo, bool recordHistory, Completion done = {});
    // A new image area over the positions, pending creation on a library paper and nothing on another; answers it
    // as built (before the author and anchor are filled in).
    TextAnnotation addAnnotation(std::vector<AnnotationPosition> positions, std::int64_t r, std::int64_t g,
                                 std::int64_t b, Completion done = {});
    bool setPositions(const std::string& id, const KindSet& allowed, std::vector<AnnotationPosition> positions,
                      Completion done = {});
    // A comment that is absent or empty removes the comment; false when that changes nothing.
    bool setComment(const std::string& id, const KindSet& allowed, const std::optional<std::string>& comment,
                    Completion done = {});
    bool setColor(const std::string& id, const KindSet& allowed, std::int64_t r, std::int64_t g, std::int64_t b,
                  Completion done = {});
    // The degrees reduced into [0, 360); false for degrees that are not a number or infinite.
    bool setRotation(const std::string& id, const KindSet& allowed, double degrees, Completion done = {});
    // One point position (x, y) on the page, counted from 1.
    bool moveStickyNote(const std::string& id, const KindSet& allowed, std::int64_t page, double x, double y,
                        Completion done = {});
    // The text, and the box refitted to it from the top-left corner of its first position.
    bool setFreeText(const std::string& id, const KindSet& allowed, std::string text, Completion done = {});
    bool updateStickyNote(const std::string& id, const KindSet& allowed, std::string text, std::int64_t r,
                          std::int64_t g, std::int64_t b, Completion done = {});
    // Tombstones the annotation (pending deletion on a library paper), suppresses its remote key, pushes the undo
    // edit, logs and advances the revision; does not persist (the caller does). False for an unknown id or a
    // tombstone.
    bool removeAnnotation(const std::string& id);
    // Pushes an edit, keeping the newest maxUndo; ends every redo chain.
    void pushUndo(AnnotationEdit edit);

    // ---- undo and redo (AnnotationDocument+Undo.cpp)

    // Reverts (repeats) the newest edit, logs it as undid (redid), moves it to the other stack, advances the revision
    // and persists. Nothing on an empty stack.
    void undo(Completion done = {});
    void redo(Completion done = {});
    // The steps of undo and redo: none advances the revision, logs or persists.
    void withdrawInsertion(const TextAnnotation& inserted);
    void restoreRemoved(const TextAnnotation& removed);
    void applyAnnotationState(const TextAnnotation& state, bool recordUndo);
    void reapplyRemoval(const std::string& id, const TextAnnotation& removed);

    // ---- sync bookkeeping (AnnotationDocument+Sync.cpp); none persists, each advances the revision

    // A create or update was accepted: the remote key (when given) stored, nothing pending, the server's time as
    // the acknowledged time and (held to now when it runs ahead) as the modification time.
    void markPushed(const std::string& id, const std::optional<std::string>& remoteKey, TimePoint serverModified);
    // The remote deletion went through: nothing pending, tombstoned, its remote key suppressed.
    void confirmRemoteDelete(const std::string& id);
    void setRemoteId(const std::string& id, const std::string& remoteKey);
    // Annotations waiting for a create, update or delete to be pushed.
    std::int64_t pendingPushCount() const;
    // Neither tombstoned nor pending deletion, in stored order.
    std::vector<TextAnnotation> liveAnnotations() const;

    // ---- remote pull (AnnotationDocument+RemotePull.cpp)

    // Merges the complete remote state of the paper into the document: remote changes taken over, remote deletions
    // accepted (not from an untrusted pull), clashes with local work made conflicts, remote copies of local
    // annotations recognised, new remote annotations appended. Raises holds for an untrusted pull and a remote clock
    // running ahead; advances the revision; does not persist.
    RemotePullOutcome applyRemotePull(const std::vector<RemoteAnnotationDTO>& records);

    // ---- conflicts and history restore (AnnotationDocument+Conflicts.cpp)

    void resolveConflictKeepingLocal(const std::string& id, Completion done = {});
    void resolveConflictKeepingRemote(const std::string& id, Completion done = {});
    // Brings back the state a change-log entry holds as its previous version: in place for a live annotation not in
    // conflict (kind, positions, colour and text), else as a new copy. None when the entry is unknown or holds no
    // previous version. Undoable.
    std::optional<TextAnnotation> restoreFromHistory(const std::string& entryId, Completion done = {});

    // ---- marks in the shown PDF (AnnotationDocument+Mirror.cpp)

    // Replaces the app's marks in the target by marks of the live annotations, dropping the cached page images of
    // soft-dark pages whose marks changed. A soft-dark target that was last given the same annotations is left as it
    // is. Reads no state of any document.
    static void mirrorIntoPDF(const std::vector<TextAnnotation>& annotations, PDFMarkTarget& target);
    // The paper's inked pages: (page index, drawing data).
    using InkedPages = std::function<std::vector<std::pair<std::int64_t, std::string>>()>;
    // Looks into the paper's PDF for marks an earlier annotated-PDF export baked in that the annotations and ink now
    // supersede, and adds their names to supersededEmbeddedMarks (persisting when any are new). `done` gets the
    // number of names added, or none when nothing was examined (hydrating, a sample paper, no PDF, an unreadable or
    // unmarked file, the document re-pointed meanwhile).
    void updateSupersededEmbeddedMarks(InkedPages inkedPages,
                                       std::function<void(std::optional<std::int64_t>)> done = {});

    // ---- state (main thread)

    const std::string& fileId() const { return fileId_; }
    const std::optional<Path>& pdfURL() const { return pdfURL_; }
    const std::optional<std::string>& zozuduItemKey() const { return zozuduItemKey_; }
    const std::optional<std::string>& ownBackupKey() const { return ownBackupKey_; }
    const std::shared_ptr<AnnotationStore>& store() const { return store_; }
    std::uint64_t revision() const { return revision_; }
    const std::vector<TextAnnotation>& annotations() const { return annotations_; }
    const std::vector<AnnotationHistoryEntry>& changeLog() const { return changeLog_; }
    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    TimePoint lastEditAt() const { return lastEditAt_; }
    const std::optional<std::string>& lastPersistError() const { return lastPersistError_; }
    QString lastPersistErrorText() const;
    const std::optional<ReanchorSummary>& lastReanchor() const { return lastReanchor_; }
    const std::set<std::string>& suppressedRemoteIDs() const { return suppressedRemoteIDs_; }
    const std::set<std::string>& supersededEmbeddedMarks() const { return supersededEmbeddedMarks_; }
    const std::map<std::string, RemoteAnnotationDTO>& conflictRemotes() const { return conflictRemotes_; }
    const std::vector<AnnotationEdit>& undoStack() const { return undoStack_; }
    const std::vector<AnnotationEdit>& redoStack() const { return redoStack_; }
    std::shared_ptr<ProfileDirectory> profiles() const { return profiles_.lock(); }
    const std::string& localActorName() const { return localActorName_; }
    const std::optional<std::string>& localActorProfileID() const { return localActorProfileID_; }
    bool isHydrating() const { return isHydrating_; }

    // Set by the reader. The provider answers the lookups of refreshAuthorNames; without one only known names are
    // written.
    void setProfiles(std::weak_ptr<ProfileDirectory> profiles, std::shared_ptr<ProfileNameProvider> provider = {});
    void setLocalActor(std::string name, std::optional<std::string> profileID);
    void setOnHistoryFlagsChanged(std::function<void()> handler) { onHistoryFlagsChanged_ = std::move(handler); }
    void setRevisionForTesting(std::uint64_t revision) { revision_ = revision; }

signals:
    void revisionChanged();
    void annotationsChanged();
    void changeLogChanged();
    void canUndoChanged();
    void canRedoChanged();
    void lastPersistErrorChanged();
    void lastReanchorChanged();
    void isHydratingChanged();

private:
    // What work handed off gave back: its value, or what it threw.
    template <class T>
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    struct LoadRun;

    // Runs `work` through `executor`; `then` gets its outcome on the main thread unless the document is gone.
    template <class T, class Work, class Then>
    void hop(const Executor& executor, Work work, Then then);

    TimePoint now() const;
    void advanceRevision();
    void setIsHydrating(bool hydrating);
    void setLastPersistError(std::optional<std::string> error);
    // Empties annotations, change log, the two id sets, and the undo and redo stacks (not the conflict remotes).
    void emptyContent();

    // loading steps (AnnotationDocument+Loading.cpp)
    bool isCurrent(const LoadRun& run) const;
    void lookForMirror(const std::shared_ptr<LoadRun>& run, AnnotationDocumentFile loaded);
    void applyLoaded(const std::shared_ptr<LoadRun>& run, AnnotationDocumentFile loaded);
    void applyFailedLoad(const std::shared_ptr<LoadRun>& run, std::exception_ptr error);
    void observeSidecarRestores();

    // anchor steps (AnnotationDocument+Anchors.cpp)
    void addMissingAnchors(std::int64_t moved, const std::shared_ptr<const DocumentAST>& structure,
                           const std::string& contentSha1, bool reportResolution,
                           std::function<void(std::int64_t)> done);
    void finishAnchorRefresh(std::int64_t total, const std::shared_ptr<const DocumentAST>& structure,
                             bool reportResolution, std::function<void(std::int64_t)> done);
    void reportAnchorResolution(const DocumentAST& structure) const;

    // edit steps (AnnotationDocument+Edits.cpp)
    std::optional<std::size_t> indexOf(const std::string& id) const;
    // Absent author name and profile id taken from the local user.
    void fillAuthor(TextAnnotation& annotation) const;
    // On a library paper, an annotation with nothing pending becomes pending update (with a remote key) or create.
    void markForSync(TextAnnotation& annotation) const;
    // The pending operation of a local deletion: delete on a library paper; nothing elsewhere, where no sync would
    // ever confirm it.
    AnnotationPendingOp deletionMark() const;
    // Advances the revision, persists, then calls `done`.
    void finishChange(Completion done);
    // The shared sequence of the field edits; `change` answers whether it changed anything.
    bool editAnnotation(const std::string& id, const KindSet& allowed,
                        const std::function<bool(TextAnnotation&)>& change, Completion done);
    // The steps of undo and redo after the edit's own step.
    void finishUndoStep(AnnotationEdit edit, bool undoing, Completion done);

    // The backup hand-over without the document, for a write that ends after the document is gone.
    static void scheduleCloudBackup(const AnnotationDocumentFile& file, TimePoint updatedAt, const std::string& fileId,
                                    const std::string& backupDocumentId, TimePoint now);

    // The fields, in the order of the document's data model.
    std::string fileId_;
    std::optional<Path> pdfURL_;
    std::optional<std::string> zozuduItemKey_;
    std::optional<std::string> ownBackupKey_;
    const std::shared_ptr<AnnotationStore> store_;
    std::uint64_t revision_ = 0;
    std::vector<TextAnnotation> annotations_;
    std::vector<AnnotationHistoryEntry> changeLog_;  // newest first
    bool canUndo_ = false;
    bool canRedo_ = false;
    TimePoint lastEditAt_ = distantPast;
    std::optional<std::string> lastPersistError_;
    std::optional<ReanchorSummary> lastReanchor_;
    std::shared_ptr<ObservationToken> astObserver_;
    std::set<std::string> suppressedRemoteIDs_;
    std::set<std::string> supersededEmbeddedMarks_;
    std::map<std::string, RemoteAnnotationDTO> conflictRemotes_;
    std::vector<AnnotationEdit> undoStack_;  // oldest first
    std::vector<AnnotationEdit> redoStack_;
    std::weak_ptr<ProfileDirectory> profiles_;
    std::string localActorName_;
    std::optional<std::string> localActorProfileID_;
    std::function<void()> onHistoryFlagsChanged_;
    bool isHydrating_ = false;

    std::shared_ptr<ProfileNameProvider> nameProvider_;
    std::shared_ptr<ObservationToken> restoreObserver_;
    std::uint64_t rebindGeneration_ = 0;  // advanced by every rebind

    const Executor storeExecutor_;
    const Executor detachedExecutor_;
    const std::shared_ptr<Clock> clock_;
    const std::function<std::optional<DocumentAST>(const std::string&)> cachedAST_;
    const std::function<void(const std::string&, const std::vector<TextAnnotation>&)> replaceAnnotations_;
    const std::function<std::optional<std::string>(const std::string&)> storedContentSha1_;
    const decltype(Services::buildMissingAnchors) buildMissingAnchors_;
    const decltype(Services::makeReanchorPlan) makeReanchorPlan_;
};

template <class T, class Work, class Then>
void AnnotationDocument::hop(const Executor& executor, Work work, Then then) {
    executor([work = std::move(work), then = std::move(then), self = QPointer<AnnotationDocument>(this)]() mutable {
        Outcome<T> outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        MainQueue::shared().post([then = std::move(then), self, outcome = std::move(outcome)]() mutable {
            if (self) then(std::move(outcome));
        });
    });
}

}  // namespace quillar
