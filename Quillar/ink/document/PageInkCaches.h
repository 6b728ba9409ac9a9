#pragma once
// The part of an open paper's ink document that other threads read: the drawing of every page, write epochs and
// content versions, the reading-ink bucket caches and the placement table, all behind one plain mutex (the cache
// lock). The page ink document (Quillar/ink/models/PageInkDocument.h) owns it through a shared_ptr and hands that to
// canvases, rendering and workers, so none of them ever reaches a destroyed document.
//
// Two ways in:
//   - the any-thread accessors below: each takes the lock, copies what it needs and releases it before computing
//     anything (keys, colours, encodings); none writes;
//   - withLock(body): runs `body` with the lock held on the guarded fields (`Locked`). The `Locked` operations
//     (updateBucketAttributes, refreshBucketCaches, …) expect exactly that: they never lock. A body must not call an
//     accessor (the lock is not recursive), wait for another thread, call the ink store or take another lock.
//
// Write epoch: advanced by every change of a page's drawing; work prepared against an older epoch is stale and is
// dropped. Content version: a fresh value from one counter every time a page's content is replaced, so versions are
// unique for the life of the document. A page without an entry reads as 0 for both.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/annotations/TextAnnotationRGBColor.h"
#include "Quillar/ink/document/BucketAttributes.h"
#include "Quillar/ink/document/StrokeFingerprint.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/reading/ReadingInkPlacementTable.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

class PageInkCaches {
public:
    using Drawing = platform::ink::Drawing;
    using Page = std::int64_t;  // a PDF page index, or a reading-ink bucket number

    // The fields the cache lock guards. In the reading variant "page" means bucket throughout.
    struct Locked {
        std::map<Page, Drawing> drawingCache;  // the current drawing of every page that has one
        std::int64_t pageCountCache = 0;       // entries of drawingCache, as the last rebuild or commit set it
        std::map<Page, std::uint64_t> writeEpochByPage;
        std::uint64_t cacheRebuilds = 0;  // wrapping
        // The epochs as the last rebuild left them; for a page the rebuild kept (edited while its load ran), the
        // epoch the page had before that edit, so that the edit still shows as one.
        std::map<Page, std::uint64_t> epochsAtLastRebuild;
        // Strokes the user undid, so that a canvas still showing them cannot bring them back; no empty sets.
        std::map<Page, std::unordered_set<StrokeFingerprint>> undoneStrokesByPage;
        std::map<Page, BlockInkIdentity> blockIdentityCache;  // buckets with a drawing
        std::map<Page, ReadingInkSpace> readingSpaceCache;    // buckets with a drawing
        std::map<Page, InkSidecar::StrokeIDMap> strokeIDCache;  // stroke key → stroke id, pages with a drawing
        std::map<Page, ReadingInkBasis> readingBasisCache;      // also buckets without a drawing
        std::map<Page, BucketAttributes> lastKnownAttributes;   // survives rebuilds; emptied by binding
        std::map<Page, std::uint64_t> contentVersionByPage;
        std::uint64_t contentVersionCounter = 0;  // never reset
        std::set<std::string> strokeTombstoneCache;  // stroke ids the sidecar tombstones
        std::shared_ptr<const ReadingInkPlacementTable> placementTable;  // none until a placement ran
        std::set<Page> sessionNativeBuckets;
        bool drawsNativeByNumber = false;  // reading-ink placement is switched off
        std::optional<std::string> openContentSha1Cache;  // the PDF's content hash as opened (reading variant)

        std::uint64_t writeEpoch(Page page) const;
        std::uint64_t contentVersion(Page page) const;
        // Advances the counter (wrapping) and gives its value to the page.
        std::uint64_t renewContentVersion(Page page);
        // Advances the page's write epoch (wrapping; a page without one gets 1).
        std::uint64_t advanceWriteEpoch(Page page);

        // Merges what is known of a bucket into lastKnownAttributes: a given value wins, else the bucket's cached
        // identity or space, else the value remembered before (there is no cache of widths).
        void updateBucketAttributes(Page bucket, const std::optional<BlockInkIdentity>& identity,
                                    const std::optional<ReadingInkSpace>& space,
                                    const std::optional<double>& anchorWidth);
        // Notes the bucket as drawn natively in this session when the placement table placed it at its current
        // content version (0 when it has none) and lists it as native only.
        void noteSessionNativeBucket(Page bucket);
        // Brings the stroke ids, block identity, anchor width and basis of the listed pages in line with `sidecar`
        // (a page tombstoned or without ink loses its stroke ids and identity), then takes its stroke tombstones.
        void refreshBucketCaches(const std::vector<Page>& buckets, const InkSidecar& sidecar);
    };

    // (page, stroke count, at most three dominant colours) of a page with strokes.
    struct PageSummary {
        Page page = 0;
        std::size_t strokeCount = 0;
        std::vector<TextAnnotationRGBColor> colors;

        bool operator==(const PageSummary&) const = default;
    };

    template <class Body>
    decltype(auto) withLock(Body&& body) {
        std::lock_guard lock(cacheLock_);
        return std::forward<Body>(body)(locked_);
    }
    template <class Body>
    decltype(auto) withLock(Body&& body) const {
        std::lock_guard lock(cacheLock_);
        return std::forward<Body>(body)(std::as_const(locked_));
    }

    // Replaces the caches from a sidecar and its decoded drawings. The new tables are built before the lock is
    // taken; under it the drawings, bucket caches and tombstones are swapped in, lastKnownAttributes gains what
    // the sidecar says, every page renews its content version, undone strokes are forgotten, every epoch advances
    // (a new page gets 1) and cacheRebuilds counts one more.
    //
    // With `editedSince` (the epochs a load began with), a page whose epoch moved since, by an edit and not by a
    // rebuild, is left exactly as it is: drawing, caches, epoch and content version. A load must not replace a
    // stroke committed while it ran, nor make that commit stale.
    void rebuild(const InkSidecar& sidecar, std::map<Page, Drawing> drawings,
                 const std::optional<std::pair<std::map<Page, std::uint64_t>, std::uint64_t>>& editedSince =
                     std::nullopt);
    // The epochs and rebuild count a load compares with when it applies (the `editedSince` of rebuild).
    std::pair<std::map<Page, std::uint64_t>, std::uint64_t> epochSnapshot() const;

    // ---- any thread

    // The page's drawing; the empty drawing for a page without one.
    Drawing drawing(Page page) const;
    // (page, bytes) of every drawing with strokes, ascending; encoded after the lock is released.
    std::vector<std::pair<Page, std::string>> inkedPageData() const;
    std::uint64_t contentVersion(Page page) const;
    std::uint64_t writeEpoch(Page page) const;

    InkSidecar::StrokeIDMap strokeIDs(Page bucket) const;  // empty when the bucket has none
    std::optional<ReadingInkSpace> readingSpace(Page bucket) const;
    std::optional<ReadingInkBasis> readingBasis(Page bucket) const;
    // The basis fitted to the content hash the PDF was opened with (unchanged without one).
    std::optional<ReadingInkBasis> currentReadingBasis(Page bucket) const;
    // The cached identity, else the identity of the bucket's basis.
    std::optional<BlockInkIdentity> blockIdentity(Page bucket) const;
    // The stroke's id in the bucket: by its key, else by the key it has once stored and read back.
    std::optional<std::string> strokeID(const platform::ink::Stroke& stroke, Page bucket) const;
    // Decimal bucket → value, for buckets with a drawing (identities, spaces as raw text) or every basis.
    std::map<std::string, BlockInkIdentity> exportedBlockIdentities() const;
    std::map<std::string, std::string> exportedReadingSpaces() const;
    std::map<std::string, ReadingInkBasis> exportedReadingBases() const;
    // One summary per page whose drawing has strokes, ascending; colours computed after the lock is released.
    std::vector<PageSummary> inkedPageSummaries() const;

private:
    mutable std::mutex cacheLock_;
    Locked locked_;
};

}  // namespace quillar
