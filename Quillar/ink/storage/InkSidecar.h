#pragma once
// The whole ink of one paper for one ink variant (the PDF pages, or the buckets of reading mode) as one value: the
// drawing bytes of every inked page, what was erased and when, the id of every stroke, the history, and the
// attributes that tie reading-mode ink to its text. The ink store keeps one per paper and variant and stores it as
// an ink package: one drawing file per page and the manifest, "manifest.json" (`Manifest`: the sidecar without the
// drawing bytes), which other devices read.
//
// Page keys: every per-page map is keyed by the decimal text of a page number (the zero-based PDF page index, or a
// reading bucket number), such as "0", "7", "12". A key that does not read as a whole number is kept in memory, but
// its drawing is never written to or read from a page file.
//
// Stroke keys (StrokeKeys.h) name strokes within a page; stroke ids are the identities strokes keep while they exist:
// ULIDs made from the time of the change, or "C" and 25 hexadecimal digits derived from the stroke's content.
//
// Plain values: copying a sidecar copies its content (drawing bytes included). The operations work on a value the
// caller owns and take no lock; only new ULIDs touch shared state (their generator locks itself).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/storage/InkHistoryEntry.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

struct InkSidecar {
    // Stroke key → stroke id, for one page.
    using StrokeIDMap = std::map<std::string, std::string>;

    // The version every sidecar this system writes has.
    static constexpr std::int64_t currentSchemaVersion = 2;
    // Histories are cut to this many entries, the newest.
    static constexpr std::size_t historyLimit = 200;

    struct PageInk {
        TimePoint updatedAt;      // when this page's ink was last written
        std::string drawingData;  // the page drawing's bytes (Drawing::encode)

        // Exact time and the same bytes.
        bool operator==(const PageInk&) const = default;
    };

    // What sync offers for a reading bucket it received: attributes to fill in where the bucket lacks them, never
    // overriding what it has (applyTableOffer). Never stored.
    struct TableOffer {
        std::optional<BlockInkIdentity> identity;
        std::optional<ReadingInkSpace> space;
        std::optional<double> anchorWidth;
        std::optional<ReadingInkBasis> basis;
        std::set<std::string> strokeIDs;  // the ids of the bucket's strokes as the offer knows them

        // Nothing to offer: no identity, space, width or basis (the stroke ids are not consulted).
        bool isEmpty() const;
        bool operator==(const TableOffer&) const = default;
    };

    // The manifest: the sidecar without drawing bytes, and the sidecar's JSON form on disk.
    struct Manifest;

    // ---- the fifteen fields, in their order
    std::string fileId;  // the paper's file id
    std::int64_t schemaVersion = currentSchemaVersion;
    TimePoint updatedAt;  // the last change of any page
    std::map<std::string, PageInk> pages;
    std::map<std::string, TimePoint> tombstones;  // erased pages, with the erase time
    std::optional<std::string> documentId;
    std::vector<InkHistoryEntry> history;  // newest first
    std::map<std::string, BlockInkIdentity> blockIdentities;  // reading buckets: the block their ink belongs to
    std::map<std::string, TimePoint> migratedLegacyPages;     // pages from the legacy reading-ink migration
    std::map<std::string, StrokeIDMap> strokeIDs;             // page key → stroke key → stroke id
    std::map<std::string, TimePoint> strokeTombstones;        // stroke id → when the stroke disappeared
    std::map<std::string, std::string> readingSpaces;         // reading buckets: raw ReadingInkSpace text
    std::map<std::string, double> readingAnchorWidths;        // reading buckets: the anchor width of the ink
    std::map<std::string, ReadingInkBasis> readingBases;      // reading buckets: what the ink was written against
    std::map<std::string, TimePoint> sidecarAppliedAt;        // pages last set from a synced remote sidecar

    InkSidecar() = default;
    // An empty sidecar of version 2, updated `now`.
    InkSidecar(std::string fileId, std::optional<std::string> documentId, TimePoint now);

    // All fifteen fields; maps as maps (the order they were filled in does not matter), the history in order.
    bool operator==(const InkSidecar&) const = default;

    // The decimal text of a page number.
    static std::string pageKey(std::int64_t page);
    // The page number a key reads as: optional "+" or "-", then decimal digits, within 64 bits; none otherwise.
    static std::optional<std::int64_t> pageNumber(std::string_view key);

    // ---- page updates (InkSidecar+PageUpdates.cpp)

    // Reconciles the stroke ids of one page after its drawing was stored (the caller stores the page and sets
    // `updatedAt` and `schemaVersion`): ids of strokes no longer present are tombstoned at `time`; a stroke takes
    // its id from `orderedIDs` (used only when it holds one id per stroke; empty texts skipped), then from
    // `knownIDs`, then keeps the id it has, else gets a new one (deterministicStrokeID when `deterministic`, else a
    // ULID of `time`); an id given again loses its tombstone. Strokes with equal keys share one id. A page left
    // without strokes loses its entry.
    void setPageDrawing(const platform::ink::Drawing& drawing, const std::string& pageKey, const StrokeIDMap& knownIDs,
                        const std::optional<std::vector<std::string>>& orderedIDs, TimePoint time,
                        bool deterministic);

    // Gives deterministic ids to the strokes of every page that has none, except strokes whose key is in
    // `excludedKeys`; tombstoned pages, keys that are not whole numbers and bytes that do not decode are skipped.
    // Answers the pages it filled, ascending.
    std::vector<std::int64_t> backfillStrokeIDs(const std::set<std::string>& excludedKeys);

    // Erases a page at `time`: its ink, stroke ids (tombstoned at `time`) and reading attributes go; the attributes
    // are retained in the page's basis (a new "retained" basis when it has none) to be taken back when the bucket
    // holds ink again. Tombstones the page and sets `updatedAt` and version 2.
    void clearPage(std::int64_t page, TimePoint time);

    // The latest of the page's update time, its tombstone and its remote-apply time; none when it has none of them.
    std::optional<TimePoint> latestActivity(const std::string& pageKey) const;

    // ---- reading-ink attributes (InkSidecar+ReadingAttributes.cpp)

    // Takes the record an erase retained in the bucket's basis, if any: a "retained" basis goes with it, any other
    // basis stays without the record. The caller decides whether to put the attributes back.
    std::optional<ReadingInkBasis::Retained> takeRetained(std::int64_t page);

    // Offers a basis for the bucket (ReadingInkBasis::absorbing); answers whether the stored basis changed. A basis
    // holding a number that is not finite is refused (unchanged, false): it could never be written.
    bool updateBasis(const ReadingInkBasis& incoming, std::int64_t page);

    // Fills in what an inked, not tombstoned bucket lacks from an offer: the identity (BlockInkIdentity::merge), the
    // space and anchor width only when the offer's stroke ids are exactly the bucket's, the basis when it outranks
    // the bucket's (ReadingInkBasis::outranks); once the bucket has an identity its retained record is dropped. A
    // width or basis holding a number that is not finite counts as absent. Answers whether anything changed.
    bool applyTableOffer(const TableOffer& offer, std::int64_t page);

    // ---- merge (InkSidecar+Merge.cpp)

    // Two sidecars of one paper and variant as one; `first` is the base and wins every tie, so the order matters.
    // Per page the side with the later event (page or tombstone) wins; histories are joined by id, newest first,
    // cut to 200; dates per key take the later; stroke ids, spaces and widths follow the winning page; bases are
    // combined by ReadingInkBasis::merged.
    static InkSidecar merge(const InkSidecar& first, const InkSidecar& second);
};

// The sidecar without the drawing bytes, as "manifest.json" holds it. The optional fields are those a manifest may
// lack: absent is not equal to empty.
struct InkSidecar::Manifest {
    struct PageMeta {
        TimePoint updatedAt;
        bool operator==(const PageMeta&) const = default;
    };

    // Fetches the stored drawing bytes of a page whose key reads as a whole number; none when it has no page file.
    using PageBytesSource = std::function<std::optional<std::string>(const std::string& pageKey)>;

    std::string fileId;
    std::int64_t schemaVersion = 0;
    TimePoint updatedAt;
    std::map<std::string, PageMeta> pages;
    std::map<std::string, TimePoint> tombstones;
    std::optional<std::string> documentId;
    std::optional<std::vector<InkHistoryEntry>> history;
    std::optional<std::map<std::string, BlockInkIdentity>> blockIdentities;
    std::optional<std::map<std::string, TimePoint>> migratedLegacyPages;
    std::optional<std::map<std::string, StrokeIDMap>> strokeIDs;
    std::optional<std::map<std::string, TimePoint>> strokeTombstones;
    std::optional<std::map<std::string, std::string>> readingSpaces;
    std::optional<std::map<std::string, double>> readingAnchorWidths;
    std::optional<std::map<std::string, ReadingInkBasis>> readingBases;
    std::optional<std::map<std::string, TimePoint>> sidecarAppliedAt;

    Manifest() = default;
    // The manifest of a sidecar: every page's update time, every other field as it is, every optional one present.
    explicit Manifest(const InkSidecar& sidecar);

    bool operator==(const Manifest&) const = default;

    // Compact JSON with keys in byte order and dates as ISO 8601 in UTC, whole seconds (the fraction dropped); an
    // absent value leaves its key out. Throws RecordCodingError for a number that is not finite.
    std::string encode() const;

    // Reads a manifest. "fileId", "schemaVersion", "updatedAt", "pages" (page key → {"updatedAt"}) and "tombstones"
    // are required; "history" entries and "readingBases" values that do not decode are dropped, the rest kept in
    // order; any other bad value fails the whole manifest, as does a date that is not an ISO 8601 internet date-time
    // in whole seconds. Keys it does not know are ignored; no schema version is refused. Throws RecordCodingError.
    static Manifest decode(std::string_view bytes);

    // The sidecar this manifest describes, with the drawing bytes the package holds: the manifest's file id when it
    // is a safe file name (it names the package), else `requestedFileId`; version 2 for anything below 3; absent
    // optionals empty; the pages whose key reads as a whole number and whose bytes `pageBytes` has, under their
    // keys as written.
    InkSidecar sidecar(const std::string& requestedFileId, const PageBytesSource& pageBytes) const;
};

// The content-derived id of a stroke on a page, the same on every device: "C" and the first 25 upper-case
// hexadecimal digits of the SHA-256 of the page key, "|", the quantised colour as "r,g,b", "|", then for every
// control point as stored (before the transform) x×100 and y×100 rounded half away from zero, as "x,y;". Defined
// for every stroke: drawings keep coordinates within ±1e9, so the rounded values always fit 64 bits.
std::string deterministicStrokeID(const platform::ink::Stroke& stroke, std::string_view pageKey);

// The id of each stroke of the stored drawing in stroke order, "" for a stroke the map does not know; none when the
// map is empty (the bytes are then not decoded), the bytes do not decode, or the map knows none of the strokes.
std::optional<std::vector<std::string>> orderedStrokeIDs(std::string_view drawingData,
                                                         const InkSidecar::StrokeIDMap& ids);

}  // namespace quillar
