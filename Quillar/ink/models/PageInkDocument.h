#pragma once
// The ink of the paper open in a reader pane, for one ink variant: the drawing of every PDF page (pdf) or of every
// reading-mode bucket (reading; "page" means bucket throughout), kept in step with the paper's ink package through
// the variant's InkStore. The reader creates one per pane and variant, binds it to the paper it shows and asks it
// to load; canvases read drawings from it and commit their edits into it.
//
// Threads
//   The document lives on the main thread; every field of its own is read and written there only. What other
//   threads read (drawings, write epochs, content versions, bucket caches, the placement table) lives in
//   PageInkCaches behind the cache lock, held by shared_ptr (`caches()`), so a canvas, renderer or worker never
//   reaches a destroyed document. The lock is never held across a hop or a store call.
//
// Hops
//   Store calls, decodes and file reads run through the executor (a worker queue in the application, any function
//   that runs work in tests) with values only, never the document; their result comes back by MainQueue::post and
//   is dropped when the document is gone. Long operations capture the paper's file id first and, after every hop,
//   go on only while the document still shows that paper; otherwise they end without a message and write nothing.
//   Operations that would await take a continuation (`Completion`), called on the main thread when they end.
//
// Edits
//   A change of a page is made in two halves. First, in one critical section of the cache lock: the page's drawing
//   in drawingCache, pageCountCache, advanceWriteEpoch and renewContentVersion (and for a bucket
//   updateBucketAttributes and noteSessionNativeBucket). Then on the main thread: the undo edit, the other canvases
//   (pushDrawingToCanvases), noteReaderEdit, and the save between beginPersist and persistDidFinish, which is
//   dropped once the page's epoch has moved past the one the change took. Loads, binding and installs renumber
//   epochs; a load leaves a page whose epoch moved while it ran exactly as it is.
//
// Feature files
//   PageInkDocument.cpp          creation, binding, placement reset, cache rebuild, document ids, the install
//                                gate, in-flight persists and the undo/redo flags
//   PageInkDocument+Loading.cpp  reload, history log refresh, placement refresh scheduling, the re-check of an
//                                unsettled load, the content hash of the opened PDF, writing the document id
//   PageInkDocument+Access.cpp   page drawings, epochs and versions, reader edits, canvas sinks, persist waits
//   PageInkDocument+Buckets.cpp  the reading-ink bucket accessors (any thread)
//   PageInkDocument+Commit.cpp   the two halves of a page change, persisting a page, the backup hand-over
//   PageInkDocument+Undo.cpp     undo and redo, and the filter of strokes the user undid
//   PageInkDocument+History.cpp  applying stored drawings, propagating stroke removals, clearing a page
//   PageInkDocument+BucketWrite.cpp  writing one reading-ink bucket
//   PageInkDocument+ReadingPlacement.cpp  the placement table: snapshots, refresh, install, the reading column
//   PageInkDocument+RowStrokes.cpp   the strokes drawn on a reading row, native buckets, reading spaces
//   PageInkDocument+StaleTables.cpp  stale structure tables, the structure replay, shipped blocks, written bases
//   PageInkDocument+PageExchange.cpp backup pages, restored pages, previous generations, sidecar attributes
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/foundation/concurrency/CancellableTask.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/ink/document/BucketAttributes.h"
#include "Quillar/ink/document/CanvasSink.h"
#include "Quillar/ink/document/InkEdit.h"
#include "Quillar/ink/document/LineKey.h"
#include "Quillar/ink/document/PageInkCaches.h"
#include "Quillar/ink/document/ReadingInkSettlement.h"
#include "Quillar/ink/document/ShippedBlock.h"
#include "Quillar/ink/document/StrokeFingerprint.h"
#include "Quillar/ink/models/InkHistoryLog.h"
#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/ink/reading/ReadingInkBasisCapture.h"
#include "Quillar/ink/reading/ReadingInkColumn.h"
#include "Quillar/ink/reading/ReadingInkDrawnStroke.h"
#include "Quillar/ink/reading/ReadingInkPlacementBuilder.h"
#include "Quillar/reading/layout/ReadingBlock.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "Quillar/sync/RemoteInkPage.h"
#include "Quillar/ink/storage/InkHistoryAction.h"
#include "Quillar/ink/storage/InkStore.h"
#include "Quillar/reading/index/ReadingModeIndex.h"

namespace quillar {

class PageInkDocument : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reader creates the ink document of each pane.")
    Q_PROPERTY(quint64 revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(quint64 inkPresenceRevision READ inkPresenceRevision NOTIFY inkPresenceRevisionChanged)
    Q_PROPERTY(quint64 historyRevision READ historyRevision NOTIFY historyRevisionChanged)
    Q_PROPERTY(quint64 placementRevision READ placementRevision NOTIFY placementRevisionChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    // Empty for none.
    Q_PROPERTY(QString lastPersistError READ lastPersistErrorText NOTIFY lastPersistErrorChanged)
    Q_PROPERTY(quillar::InkHistoryLog* historyLog READ historyLogObject CONSTANT)

public:
    using Variant = InkStore::Variant;
    using Page = PageInkCaches::Page;
    using Drawing = platform::ink::Drawing;
    using Locked = PageInkCaches::Locked;
    using PageSummary = PageInkCaches::PageSummary;
    // The value types of the document, under the names its Parts use.
    using BucketAttributes = quillar::BucketAttributes;
    using StrokeFingerprint = quillar::StrokeFingerprint;
    using CanvasSink = quillar::CanvasSink;
    using InkEdit = quillar::InkEdit;
    using ShippedBlock = quillar::ShippedBlock;
    using ShippedLine = quillar::ShippedLine;
    using LineKey = quillar::LineKey;

    // Runs a piece of work somewhere other than the main thread (or inline, in tests).
    using Executor = std::function<void(std::function<void()> work)>;
    // Called on the main thread when an operation that would await has ended.
    using Completion = std::function<void()>;
    // Told after every user edit: the document's file id and the edit time.
    using ReaderEditHandler = std::function<void(const std::string& fileId, TimePoint editedAt)>;
    // The body of a placement refresh (reading variant), run on the main thread. It should stop when `task` is
    // cancelled: a newer refresh or a placement reset replaced it.
    using PlacementRefresh = std::function<void(PageInkDocument& document, const std::shared_ptr<ScheduledWork>& task)>;

    // The layout-neutral document the reading-ink placement was computed for.
    struct PlacementDocument {
        std::shared_ptr<const InkPlacementResolver::Document> document;
        ReadingModeIndex::DocumentSignature rows;
        std::string fileId;
        std::vector<std::string> texts;
    };

    // What a document works with besides its paper; each has a default.
    struct Services {
        std::shared_ptr<InkStore> store;  // InkStore::shared(variant)
        Executor executor;                // the ink documents' worker queue
        std::shared_ptr<Clock> clock;     // the shared clock
    };

    // Earlier than any edit, and still far enough from the clock's limits that time differences do not overflow.
    static constexpr TimePoint distantPast = TimePoint(Duration(std::numeric_limits<Duration::rep>::min() / 4));
    static constexpr std::size_t maxUndo = 50;

    // Stores the paper and the variant, takes the store, derives the document id for the variant (nothing loads).
    PageInkDocument(std::string fileId, std::optional<std::filesystem::path> pdfURL,
                    std::optional<std::string> documentId, Variant variant, Services services = {},
                    QObject* parent = nullptr);
    ~PageInkDocument() override;

    // Installs the placement refresh body for every document; none until the reading-ink placement installs one.
    static void setPlacementRefresh(PlacementRefresh body);

    // ---- state and lifecycle (PageInkDocument.cpp)

    // Points the document at a paper and empties it: the cloud pull is cancelled, the placement reset (its
    // placement document, old lines and shipped blocks kept only for the same file), the caches rebuilt from an
    // empty sidecar (every known page's epoch advances, so a change prepared before is stale), undo and redo
    // emptied, the revision advanced. Does not load: the reader calls reload next.
    void bind(std::string fileId, std::optional<std::filesystem::path> pdfURL, std::optional<std::string> documentId);
    // Cancels the placement refresh, drops the placement document unless `sameFile`, advances the placement serial
    // and drops the placement table (placementRevision advances only when there was one).
    void resetPlacement(bool clearSessionBuckets, bool sameFile);
    // Replaces the caches from a sidecar (PageInkCaches::rebuild); decodes its drawings when none are given. Sends
    // no notification: callers advance the revisions.
    void rebuildCaches(const InkSidecar& sidecar, std::optional<std::map<Page, Drawing>> drawings = std::nullopt);
    std::optional<std::string> variantDocumentId(const std::optional<std::string>& documentId) const;
    // A document without an id (or with blanks only) takes "local-" and the file id, for its variant.
    void ensureDocumentId();

    // The install gate: operations that install pages from outside the canvases (sync, the cloud pull) run one at
    // a time. `then` runs at once when the slot is free, else when finishInstall hands the slot over (in arrival
    // order). finishInstall must end every installing operation, on every path.
    void beginInstall(Completion then);
    void finishInstall();

    // In-flight persists: every page write calls beginPersist when it starts and persistDidFinish once when it
    // ends, successful or not; when none is left, the waiters of awaitPendingPersists go on, oldest first.
    void beginPersist();
    void persistDidFinish();

    // canUndo and canRedo follow the undo and redo stacks; changed flags notify, then onHistoryFlagsChanged.
    void refreshHistoryFlags();

    // ---- loading (PageInkDocument+Loading.cpp)

    // Loads the paper's sidecar (merged with the package beside the PDF when there is one) and replaces the
    // document's content, re-reading until two reads agree (at most four reads); a load that did not settle is
    // followed by a re-check. Never throws: a failure ends in lastPersistError. Pages edited while the load ran
    // keep their drawing and epoch.
    void reload(Completion done = {});
    // Publishes the sidecar's history into the history log, then asks the store for the pages with a previous
    // generation; `done` when both are in.
    void refreshHistoryLog(const InkSidecar& sidecar, Completion done = {});
    // Reading variant with a placement document only: replaces the running placement refresh by a new one.
    void schedulePlacementRefresh();
    // After an unsettled or failed load: reads the sidecar once more and, when the paper is still `fileId`, hands
    // the pages in which it differs from `sidecar` to `done` (the pages synced ink installs; empty otherwise).
    void recheckUnsettledLoad(const InkSidecar& sidecar, const std::string& fileId,
                              std::function<void(std::vector<Page>)> done = {});
    // The PDF's content hash as the PDF file store recorded it, trimmed; none when unknown. Reads a file: run it
    // off the main thread.
    static std::optional<std::string> openContentSha1(const std::string& fileId);
    // Once no persist is in flight: makes sure the stored sidecar carries the document's id (a local one when it
    // has none); a failure sets lastPersistError.
    void persistDocumentId(Completion done = {});

    // ---- drawing access and edit hooks (PageInkDocument+Access.cpp)

    // Any thread.
    Drawing drawing(Page page) const { return caches_->drawing(page); }
    std::vector<std::pair<Page, std::string>> inkedPageData() const { return caches_->inkedPageData(); }
    std::uint64_t contentVersion(Page page) const { return caches_->contentVersion(page); }
    std::uint64_t writeEpoch(Page page) const { return caches_->writeEpoch(page); }

    // Sets lastEditAt and tells onReaderEdit (by default ink sync's pending pushes) with the file id.
    void noteReaderEdit(TimePoint at);
    // Hands a page's drawing to every live canvas except the one given (dead canvases are dropped for good).
    void pushDrawingToCanvases(const Drawing& drawing, Page page, std::optional<CanvasSinkID> except = std::nullopt);
    // A canvas that wants drawings pushed to it, keyed by its owner; a new sink of the same owner replaces it.
    void addCanvasSink(CanvasSink sink);
    void removeCanvasSink(CanvasSinkID id);
    // `then` at once when no persist is in flight, else when the last one finishes.
    void awaitPendingPersists(Completion then);

    // ---- reading-ink buckets (PageInkDocument+Buckets.cpp); any thread

    InkSidecar::StrokeIDMap strokeIDs(Page bucket) const;
    std::optional<ReadingInkSpace> readingSpace(Page bucket) const;
    std::optional<ReadingInkBasis> readingBasis(Page bucket) const;
    std::optional<ReadingInkBasis> currentReadingBasis(Page bucket) const;
    std::optional<BlockInkIdentity> blockIdentity(Page bucket) const;
    std::optional<std::string> strokeID(const platform::ink::Stroke& stroke, Page bucket) const;
    std::map<std::string, BlockInkIdentity> exportedBlockIdentities() const;
    std::map<std::string, std::string> exportedReadingSpaces() const;
    std::map<std::string, ReadingInkBasis> exportedReadingBases() const;
    std::vector<PageSummary> inkedPageSummaries() const;

    // ---- cloud backup hand-over (PageInkDocument+Backup.cpp); main thread
    // Nothing happens while the backup controller's ink opt-in is off or the document has no id (blanks count as
    // none). Each queued page gets a ledger entry that survives a crash before the upload, a pending payload in
    // the controller and a debounced upload under "ink-<document id>-<page>"; `done` runs when every page of the
    // call has been handed over (or at once when nothing was).

    // Every page that holds strokes; a page without a page file is sent as its in-memory drawing data.
    void queueCloudBackup(Completion done = {});
    // The given pages, in their order; a page whose page file is missing or empty is skipped.
    void queueCloudBackupOfPages(std::vector<Page> pages, Completion done = {});
    // Pages that no longer hold ink: their pending upload and ledger entry go and a debounced removal of their cloud
    // record replaces it; `force` skips the controller's mass-deletion guard.
    void scheduleCloudPageRemoval(const std::vector<Page>& pages, bool force = false);
    // Runs queueCloudBackup on the main queue later, unless the document is gone by then.
    static void queueCloudBackupSoon(QPointer<PageInkDocument> document);
    // Creation's hook: switching the ink opt-in on queues the document's pages (the observer goes with it).
    void observeInkOptIn();

    // ==== page edits: commit and persist (PageInkDocument+Commit.cpp) ====

    // The reading-ink attributes a change hands to the page's next save (none for PDF pages).
    struct ChangeAttributes {
        std::optional<BlockInkIdentity> identity;
        std::optional<ReadingInkSpace> space;
        std::optional<double> anchorWidth;  // a width that is not finite counts as absent
        std::optional<ReadingInkBasis> basis;
    };
    // A change of one page as its first half left it, for the commit.
    struct PreparedChange {
        Page page = 0;
        ChangeAttributes attributes;
        std::uint64_t epoch = 0;           // the page's write epoch after the change
        std::optional<std::string> group;  // one new UUID text for the buckets of one reading-mode change
        std::string before;                // bytes of the drawing cached before (of the empty drawing for none)
        std::string after;                 // bytes of `drawing`
        Drawing drawing;                   // the new drawing, without strokes the user undid
        bool strokesFiltered = false;      // the canvas still showed undone strokes, and they were taken out
        std::optional<CanvasSinkID> sourceCanvas;  // the canvas that made the change
        bool presenceChanged = false;              // exactly one of before and after has no strokes
    };

    // The first half of a change, in one hold of the cache lock: strokes the user undid are filtered out, the new
    // drawing replaces the cached one (none for an empty one, which also drops the bucket's identity and space),
    // the page's epoch and content version advance. Main thread.
    PreparedChange prepareChange(Page page, const Drawing& drawing, ChangeAttributes attributes = {},
                                 std::optional<std::string> group = std::nullopt,
                                 std::optional<CanvasSinkID> sourceCanvas = std::nullopt);
    // What canvases and page actions call: prepares the change and posts its commit to the main queue.
    void changePage(Page page, const Drawing& drawing, ChangeAttributes attributes = {},
                    std::optional<std::string> group = std::nullopt,
                    std::optional<CanvasSinkID> sourceCanvas = std::nullopt);
    // The second half: pending attributes, the undo edit, the other canvases, then the save. A change that a later
    // change of its page superseded stops at its first check (a grouped one still gives its undo edit). `done`
    // when the save has ended, successful or not.
    void commitPageDrawing(PreparedChange change, Completion done = {});
    // Whether `epoch` is still the page's write epoch (a page without one is never current). Any thread.
    bool isCurrentWrite(std::uint64_t epoch, Page page) const;
    // Saves the page through the store when `epoch` is still current, taking the page's pending attributes; then
    // the history log, the page's caches, the handwriting index and the backup hand-over. A failure shows in
    // lastPersistError (while the change is current) and gives the pending attributes back for the next save.
    // Without `time` the store stamps the page now; with one (a history step of synced ink) its time rule holds.
    void persistPage(Drawing drawing, Page page, std::uint64_t epoch, std::optional<TimePoint> time,
                     Completion done = {});
    // persistPage counted among the in-flight persists.
    void schedulePersist(Drawing drawing, Page page, std::uint64_t epoch, std::optional<TimePoint> time,
                         Completion done = {});
    // Takes the page's stroke ids, block identity, reading space and basis and the stroke tombstones from the
    // sidecar a save returned (absent there, absent here). Cache lock held.
    static void absorbSavedPage(Locked& s, Page page, const InkSidecar& sidecar);

    // ==== undo and redo (PageInkDocument+Undo.cpp) ====

    // A committed change of a page becomes an edit: merged into the last edit of its group, coalesced with the
    // last stroke of the same page within 0.55 s, else pushed.
    void recordEdit(Page page, std::string before, std::string after, std::uint64_t epoch,
                    std::optional<std::string> group);
    // Appends the edit (the oldest go beyond 50) and empties the redo stack.
    void pushEdit(InkEdit edit);
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // Drops the edits of both stacks that touch any of the pages (changed from outside, so their drawings no
    // longer describe them).
    void dropEdits(const std::set<Page>& touchingPages);
    // The drawing without the strokes the user undid on the page; once it shows none of them, they are forgotten.
    // Cache lock held.
    static Drawing removingUndoneStrokes(Locked& s, const Drawing& drawing, Page page);
    // Remembers the strokes a history step takes from the page and forgets those it brings back. Cache lock held.
    static void noteUndoneStrokes(Locked& s, const Drawing& current, const Drawing& next, Page page);

    static constexpr Duration strokeCoalescingWindow = std::chrono::milliseconds(550);

    // ==== applying stored drawings (PageInkDocument+History.cpp) ====

    // Installs drawing bytes (empty bytes: no ink) as the page's drawing without an undo edit, hands it to every
    // canvas and saves it on a task of its own. Answers the stroke ids the step removed (reading variant). Bytes
    // that are not a drawing change nothing but lastPersistError.
    std::set<std::string> applyHistory(const std::string& bytes, Page page,
                                       std::optional<TimePoint> time = std::nullopt);
    // Reading variant: removes the strokes with these ids, and per bucket these stroke keys, from every other
    // bucket not in `handled`, each bucket as a history step of its own.
    void propagateStrokeRemovals(const std::set<std::string>& ids,
                                 const std::map<Page, std::set<std::string>>& keysByBucket,
                                 const std::set<Page>& handled);
    // The buckets propagateStrokeRemovals changes, with their reduced drawings, ascending. Cache lock held.
    static std::vector<std::pair<Page, Drawing>> bucketsWithoutStrokes(
        const Locked& s, const std::set<Page>& handled, const std::set<std::string>& ids,
        const std::map<Page, std::set<std::string>>& keysByBucket);
    // Clears a page's ink. In the reading variant the strokes that are copies from other buckets stay, and this
    // bucket's strokes go from the buckets that show copies of them.
    void clearInk(Page page);

    // ==== reading-bucket writes (PageInkDocument+BucketWrite.cpp) ====

    struct BucketWrite {
        Page bucket = 0;
        Drawing drawing;  // no strokes: the bucket is erased
        InkSidecar::StrokeIDMap knownStrokeIDs;
        ReadingInkSpace space = ReadingInkSpace::row;
        std::optional<BlockInkIdentity> identity;
        std::optional<double> anchorWidth;  // a width that is not finite counts as absent
        std::optional<std::uint64_t> expectedEpoch;    // the write epoch the caller computed against
        std::optional<std::uint64_t> expectedVersion;  // the content version it computed against
    };
    // Writes one reading-ink bucket: when the caller's epoch and version are still the bucket's, the caches and
    // canvases take the drawing at once and the store writes it with a history entry; then the bucket goes to the
    // cloud backup. No undo edit. `done` when the store write has ended (or the write was turned away).
    void writeReadingBucket(BucketWrite write, Completion done = {});
    // The bucket's stroke ids and the stroke tombstones as the sidecar has them. Cache lock held.
    static void refreshStrokeCaches(Locked& s, Page bucket, const InkSidecar& sidecar);

    // ==== reading-ink placement refresh (PageInkDocument+ReadingPlacement.cpp) ====

    using BucketSnapshot = ReadingInkPlacementBuilder::BucketSnapshot;
    struct Snapshots {
        std::map<Page, BucketSnapshot> snapshots;
        std::set<std::string> tombstones;
    };
    // Every bucket whose drawing has strokes, with its space, identity, basis (fitted to the opened content),
    // stroke ids and content version, and the stroke tombstones; one hold of the cache lock.
    Snapshots bucketSnapshots() const;
    // Gives buckets of a stale structure their old PDF lines and, with a known reading column, the figure row their
    // card ink was written in.
    Snapshots enrichStaleSnapshots(Snapshots snapshots) const;
    using TableCompletion = std::function<void(std::shared_ptr<const ReadingInkPlacementTable>)>;
    // Builds a new placement table on the worker and installs it when the document still shows `fileId` and no
    // later refresh began; `done` gets the installed table, or null when none was installed.
    void refreshPlacementTable(std::shared_ptr<const InkPlacementResolver::Document> document,
                               ReadingModeIndex::DocumentSignature rows, std::string fileId,
                               std::vector<std::string> texts, TableCompletion done = {});
    // Replaces the table; answers whether placements, epochs or rows key changed. Cache lock held.
    static bool installPlacementTable(Locked& s, std::shared_ptr<const ReadingInkPlacementTable> table);
    // Reading variant with placement on: refreshes against the stored placement document of this paper.
    void refreshPlacementFromStoredDocument(TableCompletion done = {});
    // The body of the scheduled refresh: waits 250 ms on the main queue, then refreshes from the stored document
    // unless the task was cancelled or the document is gone.
    static void placementRefreshTaskBody(PageInkDocument& document, const std::shared_ptr<ScheduledWork>& task);
    // The reading surface reports its column; a changed column refreshes the table when card ink needs figure rows.
    void setReadingColumn(const std::map<Page, Rect>& pageBoxes, double width, double scale);
    // Some basis is first-hand, has a four-number region and is not an equation. Cache lock held.
    static bool hasFigureRowBases(const Locked& s);
    // The resolver over `entries`: a key without an entry looks up as empty. Any thread.
    static std::map<InkPlacementResolver::Key, InkPlacementResolver::Placement> runResolver(
        const InkPlacementResolver::Document& document, const std::vector<InkPlacementResolver::Bucket>& buckets,
        const std::map<std::string, std::vector<std::int64_t>>& entries);

    static constexpr Duration placementRefreshDelay = std::chrono::milliseconds(250);

    // ==== strokes drawn on a reading row (PageInkDocument+RowStrokes.cpp) ====

    // What reading mode draws on a row: strokes the placement table moved there, then the strokes of the row's own
    // buckets the table does not already account for. Takes the cache lock for the whole run. Any thread.
    std::vector<ReadingInkDrawnStroke> drawnStrokes(
        const std::string& rowId, const std::optional<std::string>& rowText,
        const std::optional<InkPlacementResolver::CardRegion>& card = std::nullopt) const;
    // Whether a bucket may be drawn in the row it was written on. Cache lock held.
    static bool drawsBucketNatively(const Locked& s, Page bucket, const std::optional<std::string>& rowText,
                                    const std::optional<InkPlacementResolver::CardRegion>& card);
    // The bucket's space: the memo's, else the cached one, else textFixed for offset-space strokes; written into the
    // memo. Cache lock held.
    static std::optional<ReadingInkSpace> memoizedReadingSpace(
        const Locked& s, Page bucket, const Drawing& drawing,
        std::map<Page, std::optional<ReadingInkSpace>>& memo);
    // fnv1a64 of the stroke's neutral content key; none when the stroke has no key.
    static std::optional<std::uint64_t> strokeContentHash(const platform::ink::Stroke& stroke);

    // ==== stale structure tables and written bases (PageInkDocument+StaleTables.cpp) ====

    // What a structure replay attempt gives: the kept tables afterwards and the log line of the attempt.
    struct ReplayLoad {
        std::vector<StaleStructureStore::Table> tables;
        std::optional<std::string> logLine;
    };
    using ReplayFunction = std::function<StaleStructureStore::ReplayResult(
        const std::filesystem::path& pdf, const std::string& contentSha1, const std::string& fileId,
        const std::filesystem::path& staleFolder, TimePoint now)>;
    // The replay the document calls (the stale structure store's by default; tests install a fake).
    static void setReplayFunction(ReplayFunction replay);
    // The kept tables of the paper's content hash, in the store's file order; unreadable files are skipped, and a
    // paper without a readable meta record has none. Reads files: off the main thread.
    static std::vector<StaleStructureStore::Table> loadStaleTables(const std::string& fileId);
    // Runs the structure replay for the paper and loads the tables afterwards; none without a PDF or a meta record.
    // Off the main thread.
    static std::optional<ReplayLoad> replayStaleStructure(const std::string& fileId,
                                                          const std::optional<std::filesystem::path>& pdfURL,
                                                          Clock& clock);
    // The log line of a replay outcome that took `milliseconds`; none for outcomes that write none.
    static std::optional<std::string> replayLogLine(const StaleStructureStore::ReplayResult& result,
                                                    std::int64_t milliseconds);
    // Block id → text and PDF lines of the blocks of tables of estimator 11 and before; the first table wins an id.
    static std::map<std::string, ShippedBlock> shippedBlocksFrom(const std::vector<StaleStructureStore::Table>& tables);
    void setShippedBlocks(std::map<std::string, ShippedBlock> blocks) { shippedBlocks_ = std::move(blocks); }
    // Whether today's text or PDF lines of a block differ from the shipped block of that id. Main thread.
    bool shippedBlockDiffers(const std::string& blockID, const std::optional<std::string>& text,
                             const std::vector<ShippedLine>& lines) const;
    // A reading row as the basis capture takes it; none while the index cannot name the row's ink identity.
    static std::optional<ReadingInkBasisCapture::ScreenBlock> screenBlock(const ReadingBlock& row, const void* index);
    // Written bases with a text, not yet checked, of buckets with a drawing. Cache lock held.
    static std::map<Page, ReadingInkBasis> basesAwaitingUniqueCheck(const Locked& s,
                                                                     const std::map<Page, ReadingInkBasis>& bases);
    // The bases with their ambiguous stretches against the document texts, checked at `now`. Any thread.
    static std::map<Page, ReadingInkBasis> markWrittenBasesChecked(const std::map<Page, ReadingInkBasis>& bases,
                                                                   const std::vector<std::string>& documentTexts,
                                                                   TimePoint now);
    // The sidecar's bases of the buckets replace the cached ones (absent there, absent here); `counter` counts the
    // buckets that became checked. Cache lock held.
    static void adoptSidecarBases(Locked& s, const std::vector<Page>& buckets, const InkSidecar& sidecar,
                                  std::int64_t& counter);
    // Every sidecar basis under a whole-number key goes into the cache. Cache lock held.
    static void readBasesFromSidecar(Locked& s, const InkSidecar& sidecar);

    // ==== page exchange (PageInkDocument+PageExchange.cpp) ====

    // The backup form of the pages, in order: a page with ink and no tombstone as stored, any other as the empty
    // drawing at its tombstone date (now without one).
    std::vector<RemoteInkPage> backupPages(const std::vector<Page>& pages, const InkSidecar& sidecar) const;
    // The pages whose data is a drawing, in order, with the drawing. Any thread.
    static std::vector<std::pair<RemoteInkPage, Drawing>> decodeRemotePages(const std::vector<RemoteInkPage>& pages);
    struct AppliedPages {
        std::vector<Page> pages;            // installed, in order
        std::map<Page, Drawing> drawings;   // what each installed page shows now
        bool presenceChanged = false;       // some page went between empty and inked
    };
    // Installs restored pages whose write epoch is still the snapshot's; each installed page's epoch advances, so
    // a change prepared before is stale. Cache lock held.
    static AppliedPages applyRestoredPages(Locked& s, Variant variant,
                                           const std::vector<std::pair<RemoteInkPage, Drawing>>& pages,
                                           const std::map<Page, std::uint64_t>& epochSnapshot);
    // Brings back the page's previous generation as a history step; `done(false)` when there is none to read or
    // the document moved to another paper meanwhile.
    void restorePreviousPage(Page page, std::function<void(bool)> done = {});
    // Copies the sidecar's identity, space, anchor width and basis of untouched pages into the caches; `changed`
    // is set when a space changed. Cache lock held.
    static void reconcilePageAttributes(Locked& s, const std::vector<Page>& pages,
                                        const std::map<Page, std::uint64_t>& epochSnapshot,
                                        const InkSidecar& sidecar, bool& changed);
    // The page's stroke ids and basis, and the stroke tombstones, as the sidecar has them. Cache lock held.
    static void copyPageAttributes(Locked& s, const InkSidecar& sidecar, const std::string& pageKey);
    // The inked pages of a document that may be gone (none then). Any thread.
    static std::vector<std::pair<Page, std::string>> inkedPagesTaskBody(const std::weak_ptr<PageInkCaches>& caches);

    // ==== pulling backed-up pages (PageInkDocument+Pull.cpp) ====

    // With ink backup on: cancels the running pull and starts one that merges the backed-up pages newer than this
    // paper's local ones into its package, then installs them on pages nobody drew on since it began. With ink
    // backup off it only cancels. A paper without a document id is pulled under its local one.
    void startCloudPull();
    // Decodes the pulled pages off the main thread and installs those whose write epoch still equals its entry in
    // `epochs` (each installed page's epoch advances); installed pages leave undo and redo and reach every canvas.
    // `announce` advances the presence and history revisions. `done` gets the installed pages, in order (none once
    // the document shows another paper).
    void installPulledPages(std::vector<RemoteInkPage> pulled, std::map<Page, std::uint64_t> epochs, bool announce,
                            std::function<void(std::vector<Page>)> done = {});

    // ==== end of pulling backed-up pages ====

    // ==== installing synced ink (PageInkDocument+Installs.cpp) ====
    // Ink sync has already written these pages into the store; the document takes them up without disturbing what
    // the user draws: the epochs are noted when the call is made, and a page written on since keeps its drawing.
    // Every operation drops its remaining work once the document shows another paper.

    // Re-reads the pages from the store and installs them through the install gate; with `announce` the
    // revisions advance and the history log is refreshed. An empty list does nothing.
    void installSyncedPages(std::vector<Page> pages, bool announce, Completion done = {});
    // Reading variant: takes the adopted buckets' attributes from the store into the caches through the install
    // gate; the history revision advances when something changed.
    void installSyncedBuckets(std::vector<Page> buckets, Completion done = {});
    // After pages were installed quietly: refreshes the history log, then advances the presence and history
    // revisions once each.
    void announceSyncedPages(Completion done = {});
    // Reading variant with placement on and a placement document of this paper: re-captures the written bases
    // not yet checked against the document's texts and stores them; `done` gets how many became checked (0 when
    // nothing was done; a failed store write sets lastPersistError).
    void recaptureWrittenBases(std::function<void(std::int64_t)> done);

    // ==== end of installing synced ink ====

    // ==== reading-ink settlement (PageInkDocument+Settlement.cpp) ====

    // The placement table of the current layout: the stored placement document is reused while it was built for
    // these rows and this paper; otherwise one is built off the main thread (row bases gathered on the main thread,
    // the rest of the rows re-posted to the main queue's tail every 256 rows) and kept unless the index was
    // prepared again or the document rebound meanwhile. `done` gets the table, or null: no signature, a layout or
    // paper that changed, no placement document, or no table from the refresh.
    void settledPlacementTable(std::vector<ReadingBlock> blocks, ReadingModeIndex::Prepared index,
                               TableCompletion done);
    static constexpr std::size_t rowsPerYield = 256;
    // Reading variant: a placement made for other rows than `signature` names is dropped, with the native buckets
    // noted so far and the placement document. Nothing known, or no signature: nothing changes.
    void checkPlacementSignature(const std::optional<ReadingModeIndex::DocumentSignature>& signature);
    // What the carry-over of older reading ink did: the legacy pages handed over and those without a row.
    struct LegacyCarry {
        std::int64_t migratedPages = 0;
        std::int64_t orphanPages = 0;
        bool operator==(const LegacyCarry&) const = default;
    };
    // Reading variant: carries the pages of the older reading variant (read through a store of their own, never
    // written) into this paper's reading package, each to the current bucket of the row whose content key names its
    // legacy bucket (the first such row in reading order), then reloads when pages were carried and the paper is
    // still shown. A failed read counts as no pages; a failed carry-over sets lastPersistError and counts none.
    // Takes the placement preference (on when unset) into drawsNativeByNumber; the placement revision advances
    // when that flag changes. Answers whether placement is on.
    bool applyPlacementPreference();
    // Placement off: drops the placement (native buckets kept) and counts, for every bucket with a drawing, its
    // strokes as drawn when the bucket may be drawn in its own row, else as unplaced; a bucket whose row the
    // index no longer has is unplaced.
    ReadingInkSettlement settleNatively(const ReadingModeIndex::Prepared& index);
    // Captures the bases of the paper's live buckets against the current layout and stores them; `done` gets how
    // many buckets' stored bases were added or changed (0 on every early end). Refreshes shippedBlocks and
    // placementOldLines on the way. Without `staleTables` the paper's kept tables are read, and replayed once more
    // when some bucket lacks a written basis and no table is older than estimator 12.
    void captureReadingBases(ReadingModeIndex::Prepared index,
                             std::optional<std::vector<StaleStructureStore::Table>> staleTables,
                             std::function<void(std::int64_t)> done);
    static constexpr std::int64_t captureEstimator = 20;
    // Brings the reading variant's ink to terms with the current layout: checks the placement signature, carries
    // older reading ink over, then either captures bases and asks for the placement table (placement on) or counts
    // the strokes natively (placement off). `done` gets the counts; the empty settlement for another variant or no
    // rows, and what was gathered so far when the document is rebound meanwhile.
    void settleReadingInk(std::vector<ReadingBlock> blocks, ReadingModeIndex::Prepared index,
                          std::optional<std::vector<StaleStructureStore::Table>> staleTables,
                          std::function<void(ReadingInkSettlement)> done);
    void carryLegacyReadingInk(const std::vector<ReadingBlock>& blocks, const ReadingModeIndex::Prepared& index,
                               std::function<void(LegacyCarry)> done);

    // ==== end of reading-ink settlement ====

    // ---- state (main thread)

    const std::shared_ptr<PageInkCaches>& caches() const { return caches_; }
    const std::string& fileId() const { return fileId_; }
    Variant variant() const { return variant_; }
    const std::shared_ptr<InkStore>& store() const { return store_; }
    const std::optional<std::filesystem::path>& pdfURL() const { return pdfURL_; }
    const std::optional<std::string>& documentId() const { return documentId_; }
    std::uint64_t revision() const { return revision_; }
    std::uint64_t inkPresenceRevision() const { return inkPresenceRevision_; }
    std::uint64_t historyRevision() const { return historyRevision_; }
    std::uint64_t placementRevision() const { return placementRevision_; }
    bool canUndo() const { return canUndo_; }
    bool canRedo() const { return canRedo_; }
    TimePoint lastEditAt() const { return lastEditAt_; }
    const std::optional<std::string>& lastPersistError() const { return lastPersistError_; }
    QString lastPersistErrorText() const;
    InkHistoryLog& historyLog() const { return *historyLog_; }
    InkHistoryLog* historyLogObject() const { return historyLog_; }
    const std::vector<InkEdit>& undoStack() const { return undoStack_; }
    const std::vector<InkEdit>& redoStack() const { return redoStack_; }
    TimePoint lastStrokeRecordedAt() const { return lastStrokeRecordedAt_; }
    int inFlightPersistCount() const { return inFlightPersistCount_; }
    bool isInstalling() const { return isInstalling_; }
    const std::map<CanvasSinkID, CanvasSink>& canvasSinks() const { return canvasSinks_; }
    const std::optional<PlacementDocument>& placementDocument() const { return placementDocument_; }
    std::uint64_t placementSerial() const { return placementSerial_; }
    const std::shared_ptr<ScheduledWork>& placementRefreshTask() const { return placementRefreshTask_; }
    const std::map<Page, std::vector<InkPlacementResolver::PDFLine>>& placementOldLines() const {
        return placementOldLines_;
    }
    const std::map<std::string, ShippedBlock>& shippedBlocks() const { return shippedBlocks_; }
    const std::optional<ReadingInkColumn>& readingColumn() const { return readingColumn_; }
    const std::shared_ptr<CancellableTask>& cloudPullTask() const { return cloudPullTask_; }

    void setOnReaderEdit(ReaderEditHandler handler) { onReaderEdit_ = std::move(handler); }
    void setOnHistoryFlagsChanged(std::function<void()> handler) { onHistoryFlagsChanged_ = std::move(handler); }
    void setPlacementDocument(std::optional<PlacementDocument> document) { placementDocument_ = std::move(document); }
    void setReadingColumn(std::optional<ReadingInkColumn> column) { readingColumn_ = std::move(column); }
    void setCloudPullTask(std::shared_ptr<CancellableTask> task) { cloudPullTask_ = std::move(task); }
    // Tests fill the stacks directly, with edits no canvas could make (unreadable bytes, say).
    void setHistoryStacksForTesting(std::vector<InkEdit> undo, std::vector<InkEdit> redo);

signals:
    void revisionChanged();
    void inkPresenceRevisionChanged();
    void historyRevisionChanged();
    void placementRevisionChanged();
    void canUndoChanged();
    void canRedoChanged();
    void lastPersistErrorChanged();

private:
    template <class T>
    struct Outcome {
        std::optional<T> value;
        std::string error;  // what the work threw, when it did
    };
    struct LoadRun;

    // Runs `work` through the executor; `then` gets its outcome on the main thread unless the document is gone.
    template <class T, class Work, class Then>
    void hop(Work work, Then then);

    static PlacementRefresh& placementRefreshBody();
    TimePoint now() const;
    void advanceRevision();
    void advancePlacementRevision();
    void setLastPersistError(std::optional<std::string> error);
    // Undo and redo emptied, the coalescing window closed, the flags refreshed.
    void clearHistoryStacks();
    // A sidecar the store gives back without a document id takes the document's.
    void fillDocumentId(InkSidecar& sidecar) const;
    void resume(std::vector<Completion> waiters);

    // loading steps (PageInkDocument+Loading.cpp)
    void loadFirstRead(const std::shared_ptr<LoadRun>& run);
    void decodeCurrent(const std::shared_ptr<LoadRun>& run, std::function<void()> next);
    void reread(const std::shared_ptr<LoadRun>& run);
    void applyLoad(const std::shared_ptr<LoadRun>& run, bool settled);
    void applyFailedFirstRead(const std::shared_ptr<LoadRun>& run, const std::string& error);
    void applyFailedMerge(const std::shared_ptr<LoadRun>& run, const std::string& error);
    static void endLoad(const std::shared_ptr<LoadRun>& run);
    std::function<void(std::vector<Page>)> installAfterRecheck(const std::shared_ptr<LoadRun>& run);

    // ==== page edits: private steps (PageInkDocument+Commit.cpp) ====
    struct PersistRun;
    void persistSaved(const std::shared_ptr<PersistRun>& run, InkStore::SavedPage saved);
    void persistFailed(const std::shared_ptr<PersistRun>& run, const std::string& error);
    void handOverToBackup(const std::shared_ptr<PersistRun>& run);
    static void noteInkChangeForHandwriting(const std::string& fileId);
    // When each pending attribute of a page was last set, so that a failed save gives back only the values nothing
    // newer replaced since it took them.
    struct PendingStamps {
        std::uint64_t identity = 0;
        std::uint64_t space = 0;
        std::uint64_t anchorWidth = 0;
        std::uint64_t basis = 0;
    };
    void setPendingAttributes(Page page, const ChangeAttributes& attributes, bool keepExisting);
    std::map<Page, PendingStamps> pendingStamps_;
    std::uint64_t pendingStampCounter_ = 0;
    void advanceInkPresenceRevision();
    void advanceHistoryRevision();

    // The fields, in the order of the document's data model. Those the cache lock guards (drawingCache,
    // pageCountCache, writeEpochByPage, cacheRebuilds, epochsAtLastRebuild, undoneStrokesByPage, blockIdentityCache,
    // readingSpaceCache, strokeIDCache, readingBasisCache, lastKnownAttributes, contentVersionByPage,
    // contentVersionCounter, strokeTombstoneCache, placementTable, sessionNativeBuckets, drawsNativeByNumber,
    // openContentSha1Cache) and the lock itself live in `caches_`.
    std::string fileId_;
    const Variant variant_;
    const std::shared_ptr<InkStore> store_;
    std::optional<std::filesystem::path> pdfURL_;
    std::optional<std::string> documentId_;  // "#reading3" in the reading variant, unless empty
    std::uint64_t revision_ = 0;             // the content was replaced as a whole
    std::uint64_t inkPresenceRevision_ = 0;  // the set of inked pages may have changed
    std::uint64_t historyRevision_ = 0;      // undo, redo or an install changed drawings
    std::uint64_t placementRevision_ = 0;    // the placement table was dropped or replaced
    bool canUndo_ = false;
    bool canRedo_ = false;
    TimePoint lastEditAt_ = distantPast;
    ReaderEditHandler onReaderEdit_;
    std::optional<std::string> lastPersistError_;  // the last load or save failure; cleared by a good load
    InkHistoryLog* const historyLog_;              // a child of the document
    std::map<Page, InkHistoryAction> pendingHistoryAction_;  // taken by the page's next save
    std::map<Page, BlockInkIdentity> pendingBlockIdentity_;
    std::map<Page, ReadingInkSpace> pendingSpace_;
    std::map<Page, double> pendingAnchorWidth_;
    std::map<Page, ReadingInkBasis> pendingBasis_;
    std::vector<InkEdit> undoStack_;  // newest last
    std::vector<InkEdit> redoStack_;
    bool isApplyingHistory_ = false;  // a drawing from history or sync is being applied: not a new edit
    TimePoint lastStrokeRecordedAt_ = distantPast;
    std::function<void()> onHistoryFlagsChanged_;
    int inFlightPersistCount_ = 0;
    std::vector<Completion> persistWaiters_;
    std::map<CanvasSinkID, CanvasSink> canvasSinks_;
    const std::shared_ptr<PageInkCaches> caches_;
    std::optional<PlacementDocument> placementDocument_;
    std::uint64_t placementSerial_ = 0;  // wrapping; advanced by every reset and placement computation
    std::shared_ptr<ScheduledWork> placementRefreshTask_;
    std::map<Page, std::vector<InkPlacementResolver::PDFLine>> placementOldLines_;
    std::map<std::string, ShippedBlock> shippedBlocks_;
    std::optional<ReadingInkColumn> readingColumn_;
    std::shared_ptr<ObservationToken> inkOptInObserver_;  // installed with the cloud backup hand-over
    std::shared_ptr<CancellableTask> cloudPullTask_;
    bool isInstalling_ = false;
    std::vector<Completion> installWaiters_;

    const Executor executor_;
    const std::shared_ptr<Clock> clock_;
};

template <class T, class Work, class Then>
void PageInkDocument::hop(Work work, Then then) {
    executor_([work = std::move(work), then = std::move(then), self = QPointer<PageInkDocument>(this)]() mutable {
        Outcome<T> outcome;
        try {
            outcome.value.emplace(work());
        } catch (const std::exception& error) {
            outcome.error = error.what();
        }
        MainQueue::shared().post([then = std::move(then), self, outcome = std::move(outcome)]() mutable {
            if (self) then(std::move(outcome));
        });
    });
}

}  // namespace quillar
