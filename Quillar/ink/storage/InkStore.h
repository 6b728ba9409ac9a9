#pragma once
// The ink store: the one way the rest of the system reads and changes the ink of a paper for one ink variant (ink
// on PDF pages, or reading-mode ink). It keeps each paper's InkSidecar in a memory cache, reads it from the paper's
// ink package on first use and writes every change back into the package.
//
// One store per variant in the process: callers use `InkStore::shared(variant)`, so the page ink documents, sync,
// backup and imports all see each other's changes (two stores of one variant would write over each other from
// stale caches). Every public method takes the store's one mutex and runs to completion; none calls back out.
//
// Ink packages (InkStore.cpp, InkStore+Package.cpp)
//   A package is a folder beside the paper's PDF, named like the PDF with the extension "lexomir-ink" (pdf),
//   "lexomir-ink-reading3" (reading) or "lexomir-ink-reading2" (readingLegacy2); a paper without a known PDF keeps
//   it in the ink root, Lexomir/ink/<file id><suffix>, with "" / "-reading3" / "-reading2" as the suffix. Inside:
//   "manifest.json" (InkSidecar::Manifest) and "<n>.pkdrawing" per inked page, n the page number in canonical
//   decimal; each file keeps one previous generation beside it ("<name>.previous"), and the generation before that
//   goes to the ink trash (QuillarInkTrash). Page files are written before the manifest. An unreadable manifest is
//   read from its previous generation (logged, not rewritten). A plain file at a package path is an older sidecar:
//   it is moved aside to "<package>.legacy-json", never read.
//   Owed pages: a page is owed while its memory copy may be newer than its page file; every manifest write pays the
//   owed pages of its package first. A page whose payment fails stays owed, and the manifest written then describes
//   that page as the manifest on disk did; the write reports InkStoreError::pageFilesNotWritten afterwards.
//   Reading packages get one pre-v14 snapshot before their first write (InkPackageSnapshot).
//   Foreign ink: page bytes of another program's drawing format (DrawingDecodeError::foreignFormat) are copied once
//   to Lexomir/ink-foreign/<trash document id>/ before a page file or previous generation holding them is retired,
//   trashed, removed or overwritten without a previous generation; that folder is never pruned.
//
// Discovery (InkStore+Discovery.cpp) only reads: it finds the packages of the store's variant in the ink root and in
// the active account's "files" folder, measures them and describes papers from their manifests.
//
// Reads are bounded: a manifest of at most 64 MiB, a page file of at most 256 MiB.
// File ids that are not safe file names are refused (InkStoreError::unsafeFileId) before they reach a path.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/files/FileManager.h"
#include "Platform/ink/Drawing.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/storage/InkHistoryAction.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "Quillar/ink/storage/InkStoreError.h"
#include "Quillar/ink/storage/LocalInkBackupCandidate.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

class InkStore {
public:
    enum class Variant { pdf, reading, readingLegacy2 };

    // The outcome of applying one page that came from sync or from the backup.
    enum class PageApply {
        applied,             // in memory and on disk
        refused,             // the local page did not allow it; nothing changed
        appliedDiskPending,  // in memory, but its page file could not be written or put back: the page is owed
                             // and is written by the next write of the package (logged)
    };

    // Which bytes a page file must hold after a failed manifest write (repairedPageData).
    struct PageRepair {
        enum class Kind { notNeeded, restorePrevious, replace };
        Kind kind = Kind::notNeeded;
        std::string data;  // the bytes of `replace`

        static PageRepair notNeeded() { return {}; }
        static PageRepair restorePrevious() { return {Kind::restorePrevious, {}}; }
        static PageRepair replace(std::string data) { return {Kind::replace, std::move(data)}; }
        bool operator==(const PageRepair&) const = default;
    };

    // One page drawn on this device (savePage).
    struct PageSave {
        std::string fileId;
        std::optional<std::filesystem::path> pdfURL;
        std::int64_t page = 0;
        platform::ink::Drawing drawing;  // without strokes the page is erased
        std::optional<std::string> documentId;
        std::optional<InkHistoryAction> action;  // default: drew, or erased for an empty drawing
        std::optional<BlockInkIdentity> blockIdentity;
        std::optional<ReadingInkSpace> readingSpace;
        std::optional<double> anchorWidth;  // a width that is not finite counts as absent
        std::optional<ReadingInkBasis> readingBasis;  // a basis holding a number that is not finite is dropped
        // A timed save never moves the page's time forward; without a time the page takes the current time.
        std::optional<TimePoint> time;
        // Stroke ids the caller already knows for strokes of the drawing (stroke key → id).
        InkSidecar::StrokeIDMap knownStrokeIDs;
    };

    struct SavedPage {
        InkSidecar sidecar;
        bool pageKnown = false;  // the page had ink or a tombstone before (always true for an untimed save)
    };

    // One page a sync round decided to take from another device (applyRemotePages).
    struct SyncedPage {
        platform::ink::Drawing drawing;  // without strokes the page is erased
        std::int64_t page = 0;
        InkSidecar expected;  // the local sidecar as the round saw it when it decided
        std::string fileId;
        std::optional<std::filesystem::path> pdfURL;
        InkHistoryAction action = InkHistoryAction::replacedFromCloud;
        std::optional<BlockInkIdentity> blockIdentity;
        InkSidecar::StrokeIDMap strokeIDs;  // the ids the received page gives its strokes
        std::optional<ReadingInkSpace> readingSpace;
        std::optional<double> anchorWidth;
        std::optional<ReadingInkBasis> readingBasis;
        TimePoint pageTime;     // stamped on the page
        TimePoint appliedTime;  // recorded in sidecarAppliedAt
    };

    // One page back from the cloud backup (mergeRestoredPages).
    struct RestoredPage {
        std::string fileId;
        std::optional<std::filesystem::path> pdfURL;
        std::optional<std::string> documentId;  // taken only when the sidecar has none
        std::int64_t page = 0;
        std::string data;  // drawing bytes as backed up; written even when they do not decode
        TimePoint updatedAt;
        std::optional<ReadingInkSpace> readingSpace;
        std::optional<std::vector<std::string>> strokeIds;  // in stroke order
    };

    static constexpr std::size_t manifestByteLimit = std::size_t(64) << 20;
    static constexpr std::size_t pageFileByteLimit = std::size_t(256) << 20;
    // The actor label of pages from the cloud.
    static constexpr std::string_view cloudActorLabel = "iCloud";

    // The process's store of a variant, made on first use with the system file manager and clock.
    static std::shared_ptr<InkStore> shared(Variant variant);
    // Drops the shared stores (tests that redirect the application folders).
    static void resetSharedForTesting();

    // A store of its own, for tests: every file operation goes through `files`; `clock` (the shared clock when
    // none) stamps pages and history entries.
    explicit InkStore(Variant variant,
                      std::shared_ptr<platform::FileManager> files = platform::SystemFileManager::shared(),
                      std::shared_ptr<Clock> clock = nullptr);
    // The methods the page ink document calls are virtual, so that its tests can script a store.
    virtual ~InkStore() = default;
    InkStore(const InkStore&) = delete;
    InkStore& operator=(const InkStore&) = delete;

    Variant variant() const { return variant_; }

    // ---- names and places (InkStore.cpp)

    // "" / "-reading3" / "-reading2".
    static std::string_view folderSuffix(Variant variant);
    // "lexomir-ink" / "lexomir-ink-reading3" / "lexomir-ink-reading2".
    static std::string_view packageExtension(Variant variant);
    // "" / "#reading3" / "#reading2": how CloudKit backup keys name the variant.
    static std::string_view backupKeySuffix(Variant variant);
    // The folder-name suffixes of the reading variants, "-reading3" then "-reading2".
    static const std::vector<std::string>& readingVariantSuffixes();

    // applicationSupport()/Lexomir/ink (not created).
    static std::filesystem::path rootDirectory();
    // The ink-root folder of a paper: rootDirectory()/<file id><suffix>. Throws unsafeFileId.
    std::filesystem::path legacyFolderURL(const std::string& fileId);
    // Beside the PDF (its extension replaced by the package extension) when a PDF is given, else the ink-root
    // folder. Throws unsafeFileId, also when a PDF is given.
    std::filesystem::path packageURL(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL);
    // The ink-trash folder name for a file inside a package: the package's name without its extension, then the
    // variant's folder suffix.
    std::string trashDocumentId(const std::filesystem::path& fileInPackage);
    // The file id of an ink-root folder of this store's variant; none for a folder of another variant.
    std::optional<std::string> fileIdForFolderName(std::string_view folderName);
    // "#reading3" → reading, "#reading2" → readingLegacy2, "#reading" → none, anything else → pdf.
    static std::optional<Variant> variantForBackupKey(std::string_view documentKey);
    // The page numbers still owed to disk in a package (tests and diagnostics).
    std::set<std::int64_t> owedPages(const std::filesystem::path& package);

    // ---- reading packages (InkStore+Package.cpp)

    // The package's manifest, else its previous generation (logged "recovered manifest for …"); when both fail,
    // logs "! manifest unreadable in …" and throws the first failure.
    InkSidecar::Manifest recoverManifestFromPrevious(const std::filesystem::path& package);
    // The manifest with the page files it names (a missing page file leaves its page out; an unreadable one fails
    // the read).
    InkSidecar readPackage(const std::filesystem::path& package, const std::string& fileId);

    // ---- the store (InkStore+Store.cpp)

    // The paper's sidecar: the memory copy, else read from its package (an older single-file sidecar moved aside,
    // the ink-root folder absorbed when a PDF is given), else an empty one. Nothing is written for a new paper.
    virtual InkSidecar load(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL);
    // Stores one page drawn on this device with a history entry, writes its page file and the manifest. On a
    // failed write the memory copy stays new and the page owed (written by the next write of the package); an
    // InkStoreError::pageFilesNotWritten means this page and the manifest were written but older owed pages were not.
    virtual SavedPage savePage(const PageSave& save);
    // Replaces the paper's whole ink (every page file rewritten, page files of pages it lacks set aside). Throws
    // unsafeFileId for a sidecar whose file id is no safe file name. Widths and bases that are not finite are
    // dropped first: they could never be written.
    virtual void replaceSidecar(InkSidecar sidecar, const std::optional<std::filesystem::path>& pdfURL);
    // Gives the paper's sidecar the document id when it has another or none, as replaceSidecar writes; answers
    // whether it wrote. Read, changed and written under one hold of the store, so that no write in between is lost.
    virtual bool storeDocumentId(const std::string& documentId, const std::string& fileId,
                                 const std::optional<std::filesystem::path>& pdfURL);
    // Merges the memory copy with the package beside the PDF `url` and answers the result; the package is written
    // only when the result differs from what it held, or when it held nothing.
    virtual InkSidecar mergePackage(const std::string& fileId, const std::filesystem::path& url);
    // Removes the paper's package (page files to the trash); later loads in this store give empty ink.
    void deletePackage(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL);
    // Records stroke tombstones (stroke id → date) for ids no page holds, when later than the stored ones.
    void mergeStrokeTombstones(const std::map<std::string, TimePoint>& tombstones, const std::string& fileId,
                               const std::optional<std::filesystem::path>& pdfURL);
    // Gives deterministic stroke ids to pages without them; answers the pages filled, ascending.
    std::vector<std::int64_t> backfillStrokeIDs(const std::set<std::string>& excludedKeys, const std::string& fileId,
                                                const std::optional<std::filesystem::path>& pdfURL);
    // Offers reading bases per bucket; answers the written sidecar when one changed.
    std::optional<InkSidecar> storeReadingBases(const std::map<std::int64_t, ReadingInkBasis>& bases,
                                                const std::string& fileId,
                                                const std::optional<std::filesystem::path>& pdfURL);
    // Applies table offers per bucket in ascending order; answers the buckets that changed.
    std::vector<std::int64_t> applyTableOffers(const std::map<std::int64_t, InkSidecar::TableOffer>& offers,
                                               const std::string& fileId,
                                               const std::optional<std::filesystem::path>& pdfURL);

    // ---- synced and restored pages (InkStore+Synced.cpp, InkStore+Restore.cpp)

    // Applies a page from sync when the local page (ink, tombstone, stroke ids) is still what the round expected
    // and no received stroke id is tombstoned locally; history actor "iCloud". A failed write puts memory and the
    // page file back and throws; when the page file cannot be put back the page stays applied and owed
    // (appliedDiskPending, logged "! page file not put back in <package> · p<n> · <error>"). When the page and the
    // manifest were written but pages owed from earlier writes failed again, the page counts as applied (those
    // pages stay owed; the failure is logged).
    PageApply applyRemotePages(const SyncedPage& page);
    // Takes a backed-up page when it is strictly newer than the page's latest local activity; same failure
    // handling as applyRemotePages.
    PageApply mergeRestoredPages(const RestoredPage& page);

    // ---- legacy reading-ink migration (InkStore+Migration.cpp), on the reading store

    // One page of the older reading variant still to be carried over.
    struct LegacyReadingPage {
        std::int64_t legacyBucket = 0;
        std::string drawingData;  // the page's drawing bytes as the older package holds them
        TimePoint updatedAt;      // the page time in the older sidecar

        bool operator==(const LegacyReadingPage&) const = default;
    };
    // Where a legacy bucket goes: its bucket in the current reading variant and the block its ink belongs to.
    struct LegacyTarget {
        std::int64_t bucket = 0;
        std::optional<BlockInkIdentity> identity;
    };
    // Asked several times for the same legacy bucket during one migration: it must answer the same each time.
    // No answer keeps the legacy bucket's number, without a block identity.
    using LegacyPlan = std::function<std::optional<LegacyTarget>(std::int64_t legacyBucket)>;

    // The pages of `legacyStore` (a readingLegacy2 store, only read) not yet migrated at their current time,
    // ascending by legacy bucket: tombstoned pages and keys that are no number are left out. The legacy sidecar is
    // loaded before this store is held, so the two stores are never held together. Throws either load's failure.
    std::vector<LegacyReadingPage> legacyReadingPages(const std::string& fileId,
                                                      const std::optional<std::filesystem::path>& pdfURL,
                                                      InkStore& legacyStore);
    // Appends the legacy pages' strokes to their target buckets, records each in migratedLegacyPages with a
    // "migratedGeneration" history entry, and writes the package; answers the paper's sidecar afterwards. A page
    // already recorded at its time (another settlement got there first) is not appended again; a page whose bytes
    // do not decode is skipped and logged. A failed write puts back what it can and keeps the rest owed.
    InkSidecar migrateLegacyReadingPages(const std::vector<LegacyReadingPage>& pages, const std::string& fileId,
                                         const std::optional<std::filesystem::path>& pdfURL, const LegacyPlan& plan);

    // ---- page files (InkStore+PageFiles.cpp)

    // Makes page file <page>.pkdrawing hold `data` (none: no file). Unreadable files count as missing; a file
    // that goes is trashed; the previous generation is renamed back when it holds exactly `data`. True when the
    // file now matches. Never throws.
    bool putPageFile(std::int64_t page, const std::filesystem::path& package, const std::optional<std::string>& data);
    // Brings a page file into agreement with `sidecar` after a failed write: a page that is not owed gets `data`
    // back; an owed one is repaired against the manifest on disk (repairedPageData). True when it agrees.
    bool settlePageFile(std::int64_t page, const InkSidecar& sidecar, const std::filesystem::path& package,
                        const std::optional<std::string>& data);
    // Which bytes page `page` must hold after a manifest write failed, given its bytes before the write and the
    // stroke ids the manifest on disk lists for it (none when no manifest could be read).
    PageRepair repairedPageData(const std::optional<std::string>& previous, const InkSidecar& sidecar,
                                std::int64_t page, const std::optional<InkSidecar::StrokeIDMap>& previousStrokeIDs);

    // ---- discovery (InkStore+Discovery.cpp); none of these writes anything

    // One package found on disk.
    struct DiscoveredPackage {
        std::string fileId;  // from the folder's name; always a safe file name
        std::filesystem::path url;
        std::optional<std::filesystem::path> pdfURL;  // the stored PDF beside a package in "files", when it exists

        bool operator==(const DiscoveredPackage&) const = default;
    };

    // The variant's folders in the ink root, then its packages in the active account's "files" folder, each in
    // listing order (hidden entries skipped). A folder whose file id is no safe file name is left out: no other
    // call of the store could reach it. A listing that fails contributes nothing.
    std::vector<DiscoveredPackage> discoverPackages();
    // The bytes of the regular files in a package folder, previous generations not counted; 0 for anything but a
    // folder.
    std::uint64_t packageByteCount(const std::filesystem::path& package);
    // packageByteCount of every discovered package, summed.
    std::uint64_t packageInventory();
    // The package described from its manifest (never its previous generation); none without a readable manifest
    // or without a counted page.
    std::optional<LocalInkBackupCandidate> readCandidate(const std::filesystem::path& package,
                                                         const std::string& fileId,
                                                         const std::optional<std::filesystem::path>& pdfURL);
    // One candidate per file id (a paper found in the ink root and beside its PDF is merged, the one with a PDF as
    // the base), sorted by document id.
    std::vector<LocalInkBackupCandidate> localBackupCandidates();
    // The package beside the PDF when one is given, else the paper's ink-root folder.
    std::optional<LocalInkBackupCandidate> backupCandidate(const std::string& fileId,
                                                           const std::optional<std::filesystem::path>& pdfURL);
    // Bytes of the page's file in the paper's package; 0 when there is no regular file or it cannot be asked.
    std::uint64_t pageFileSize(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL,
                               std::int64_t page);
    // The page's stroke key → stroke id table from the loaded sidecar (empty when it has none). Throws as load.
    InkSidecar::StrokeIDMap pageStrokeIDs(const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL,
                                          std::int64_t page);
    // Page → page time, or its tombstone time when that is later. Throws as load.
    std::map<std::int64_t, TimePoint> pageUpdateTimes(const std::string& fileId,
                                                      const std::optional<std::filesystem::path>& pdfURL);
    // Every page the sidecar knows (ink, tombstone or remote apply) → its latest activity. Throws as load.
    std::map<std::int64_t, TimePoint> knownPages(const std::string& fileId,
                                                 const std::optional<std::filesystem::path>& pdfURL);
    // The pages whose page file has a previous generation ("<n>.pkdrawing.previous") in the paper's package; empty
    // when the package cannot be listed.
    virtual std::set<std::int64_t> pagesWithPreviousGeneration(const std::string& fileId,
                                                               const std::optional<std::filesystem::path>& pdfURL);

private:
    using Path = std::filesystem::path;
    using OwedEntry = std::optional<std::set<std::int64_t>>;

    const Clock& clock() const;
    TimePoint now() const { return clock().now(); }
    const std::string& deviceLabel();
    static Path pageFileURL(const Path& package, std::int64_t page);
    OwedEntry owedEntry(const Path& package) const;
    void setOwedEntry(const Path& package, const OwedEntry& entry);

    // Every private member expects the mutex held.
    Path packageURLLocked(const std::string& fileId, const std::optional<Path>& pdfURL) const;
    Path legacyFolderURLLocked(const std::string& fileId) const;
    std::string trashDocumentIdLocked(const Path& fileInPackage) const;

    // package steps (InkStore+Package.cpp)
    void legacyJSONURL(const Path& package);
    void snapshotBeforeFirstWrite(const Path& package);
    InkSidecar::Manifest recoverManifestLocked(const Path& package);
    std::optional<InkSidecar::Manifest> manifestOnDisk(const Path& package);
    InkSidecar readPackageLocked(const Path& package, const std::string& fileId);
    void writePageFiles(const InkSidecar& sidecar, const Path& package);
    void writePackage(const InkSidecar& sidecar, const Path& package);
    void copyToPreviousGeneration(const Path& file);
    void moveToPreviousGeneration(const Path& file);
    void retirePreviousGeneration(const Path& previous, const Path& file);
    // Copies foreign drawing bytes of `file` (read when not given) to the ink-foreign folder once; false when they
    // are foreign and could not be kept, so the caller must leave the file alone.
    bool keepForeignInk(const Path& file, const std::optional<std::string>& bytes = std::nullopt);
    // keepForeignInk for every page file and previous generation of a folder; false when one could not be kept.
    bool keepForeignInkOfPackage(const Path& package);
    void removeQuietly(const Path& path);

    // store steps (InkStore+Store.cpp)
    InkSidecar& loadLocked(const std::string& fileId, const std::optional<Path>& pdfURL);
    std::optional<InkSidecar> absorbLegacyFolder(const std::string& fileId, const InkSidecar& sidecar,
                                                 const Path& package);
    void replaceSidecarLocked(InkSidecar sidecar, const std::optional<Path>& pdfURL);
    struct PageChange {
        std::int64_t page = 0;
        const platform::ink::Drawing* drawing = nullptr;
        TimePoint stamp;
        const InkSidecar::StrokeIDMap* knownStrokeIDs = nullptr;
        std::optional<InkHistoryAction> action;
        std::optional<BlockInkIdentity> blockIdentity;
        std::optional<ReadingInkSpace> readingSpace;
        std::optional<double> anchorWidth;
        std::optional<ReadingInkBasis> readingBasis;
        std::optional<TimePoint> appliedTime;
        std::string actorLabel;
    };
    void applyPage(InkSidecar& sidecar, const PageChange& change);
    void writeOnePage(const InkSidecar& sidecar, const std::string& fileId, const Path& package, std::int64_t page);
    void writeChangedManifest(const InkSidecar& sidecar, const Path& package);

    // The file id of an ink-root folder of `variant`; none for a folder of another variant.
    static std::optional<std::string> fileIdForFolderName(Variant variant, std::string_view folderName);

    // discovery (InkStore+Discovery.cpp)
    std::optional<LocalInkBackupCandidate> readCandidateLocked(const Path& package, const std::string& fileId,
                                                               const std::optional<Path>& pdfURL);
    std::uint64_t packageByteCountLocked(const Path& package);

    // page files (InkStore+PageFiles.cpp)
    static PageRepair pageRepair(const std::optional<std::string>& previous, const InkSidecar& sidecar,
                                 std::int64_t page, const std::optional<InkSidecar::StrokeIDMap>& previousStrokeIDs);
    bool putPageFileLocked(std::int64_t page, const Path& package, const std::optional<std::string>& data);
    bool settlePageFileLocked(std::int64_t page, const InkSidecar& sidecar, const Path& package,
                              const std::optional<std::string>& data);

    // After a failed apply of `page`: memory and the owed entry back to `before` / `owedBefore`, and the page file
    // settled against `before`. True when that worked (the caller throws the failure); otherwise memory holds
    // `applied`, the owed entry is as the failure left it, the failure is logged, and false.
    bool putBackAfterFailedApply(const std::string& fileId, const InkSidecar& before, const OwedEntry& owedBefore,
                                 const InkSidecar& applied, std::int64_t page, const Path& package,
                                 const std::optional<std::string>& priorBytes, const std::exception& failure);

    const Variant variant_;
    const std::shared_ptr<platform::FileManager> files_;
    const std::shared_ptr<Clock> clock_;
    std::mutex mutex_;
    std::map<std::string, InkSidecar> memory_;                     // file id → sidecar
    std::set<std::string> snapshotChecked_;                         // standardized package paths
    std::map<std::string, std::set<std::int64_t>> owedPageFiles_;  // standardized package path → page numbers
    std::optional<std::string> deviceLabel_;
};

std::string_view rawValue(InkStore::Variant variant);  // "pdf", "reading", "readingLegacy2"

}  // namespace quillar
