#pragma once
// Makes and joins layout-neutral ink documents. Merging makes one document of two copies of a paper's document so
// that no stroke is duplicated or brought back after its deletion; every choice between two copies gives the same
// answer whichever copy comes first.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <utility>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/ink/Drawing.h"
#include "Platform/ink/Stroke.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/neutral/InkNeutralDocument.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/storage/InkSidecar.h"
#include "Quillar/reading/DocumentReadingState.h"
#include "Quillar/reading/ReadingInkSpace.h"

namespace quillar {

class InkNeutralDocumentBuilder {
public:
    // Strokes by page or bucket number, then by id (ids in ascending text order).
    using StrokeTable = std::map<std::int64_t, std::map<std::string, InkNeutralStroke>>;

    // What a merge gathers before it writes pages and buckets.
    struct MergeTables {
        StrokeTable pageStrokes;
        StrokeTable bucketStrokes;
        std::map<std::int64_t, std::map<std::string, double>> strokeWidths;  // anchor width each held copy came with
        std::map<std::int64_t, BlockInkIdentity> identities;                  // first met
        std::map<std::int64_t, std::string> spaces;                           // first met
        std::map<std::int64_t, double> anchorWidths;                          // largest met
        std::map<std::int64_t, InkNeutralBasis> bases;                        // InkNeutralBasis::preferred
    };

    // ---- export (InkNeutralDocumentBuilder+Export.cpp)

    // What the export reads: the paper's two ink sidecars, its page boxes, the Zozudu keys of page strokes by
    // stroke key, this device's reading state and the paper card.
    struct Sources {
        struct ReadingStateEntry {
            std::string deviceID;
            DocumentReadingState state;
        };
        std::string fileId;
        std::optional<std::string> documentId;
        std::optional<std::string> contentSha1;
        std::optional<InkSidecar> pdf;
        std::optional<InkSidecar> reading;
        std::map<std::int64_t, Rect> pageBoxes;  // page points; a page without one is 612 × 792 at the origin
        std::map<std::string, std::string> zozuduKeysByFingerprint;
        std::optional<ReadingStateEntry> readingState;
        std::optional<InkNeutralPaperCard> paperCard;
    };

    // Longest basis text that travels, in UTF-16 units.
    static constexpr std::size_t maximumBasisTextUnits = 8000;

    // The paper's ink as a neutral document: page strokes in PDF page space (y growing upwards), bucket strokes as
    // drawn, each stroke under the id its sidecar gives its stroke key (strokes without one stay home). A page or
    // bucket is left out when its key is not a whole number, its drawing does not decode, or its tombstone is at or
    // after its last write. Reads the clock once, for the reading state.
    static InkNeutralDocument build(const Sources& sources, const Clock& clock);
    // The traveling part of a first-hand basis: its text when unique-checked and at most 8000 UTF-16 units, else
    // its region, else only the block when `givenIdentity` differs from the bucket's exported identity; none for
    // other sources, replayed bases and bases that would carry nothing.
    static std::optional<InkNeutralBasis> neutralBasis(const ReadingInkBasis& basis,
                                                       const std::optional<BlockInkIdentity>& givenIdentity);
    static InkNeutralReadingState neutralReadingState(const DocumentReadingState& state);
    // By key text, ascending ("10" before "2").
    static void sortedPageEntries(std::vector<std::pair<std::string, InkSidecar::PageInk>>& entries);

    // ---- import (InkNeutralDocumentBuilder+Import.cpp)

    // A neutral document as this device's ink: per page and bucket (by number) a drawing and its stroke-id table,
    // the buckets' attributes, the combined reading state and the card.
    struct Applied {
        std::map<std::int64_t, platform::ink::Drawing> pdfPages;
        std::map<std::int64_t, platform::ink::Drawing> readingBuckets;
        std::map<std::int64_t, BlockInkIdentity> readingIdentities;
        std::map<std::int64_t, ReadingInkSpace> readingSpaces;
        std::map<std::int64_t, double> readingAnchorWidths;
        std::map<std::int64_t, InkNeutralBasis> readingBases;  // readingBasis turns them into local bases
        std::map<std::int64_t, InkSidecar::StrokeIDMap> pdfStrokeIDs;
        std::map<std::int64_t, InkSidecar::StrokeIDMap> readingStrokeIDs;
        std::optional<DocumentReadingState> readingState;
        std::optional<InkNeutralPaperCard> paperCard;
    };
    using DrawingWithIDs = std::pair<platform::ink::Drawing, InkSidecar::StrokeIDMap>;

    // Never fails: tombstoned strokes, strokes without points or that no drawing can hold, and pages or buckets left
    // without strokes are dropped item by item. New stroke paths are dated by the clock.
    static Applied apply(const InkNeutralDocument& document, const std::map<std::int64_t, Rect>& pageBoxes,
                         const Clock& clock);
    // The drawing of a page's strokes, moved from PDF page space into the page box (y down), or of a bucket's
    // strokes as they are; stroke keys of the drawing read back from its bytes map to the strokes' ids. A drawing
    // stops taking strokes at the drawing limits.
    static DrawingWithIDs pageDrawing(const Rect& pageBox, const std::vector<InkNeutralStroke>& strokes,
                                      const std::map<std::string, TimePoint>& tombstones, const Clock& clock);
    static DrawingWithIDs bucketDrawing(const std::vector<InkNeutralStroke>& strokes,
                                        const std::map<std::string, TimePoint>& tombstones, const Clock& clock);
    // A bucket stroke as drawing ink (point size the width, at least 0.5; missing angles flat north and upright);
    // none without points or when a value lies beyond what a drawing holds.
    static std::optional<platform::ink::Stroke> pencilStroke(const InkNeutralStroke& stroke, const Clock& clock);
    // A travelling basis as a local one, captured at `capturedAt` (whole seconds); none when it is not first-hand,
    // its text is too long or would be read in display form without a region, it has neither text nor region, its
    // pages are implausible or its region is not four finite numbers. Implausible row geometry is dropped.
    static std::optional<ReadingInkBasis> readingBasis(const InkNeutralBasis& basis, TimePoint capturedAt);

    // ---- merge (InkNeutralDocumentBuilder+Merge.cpp)

    // Tombstones win over strokes whatever the dates and only move forward; one copy per stroke id; content
    // duplicates under other ids collapse onto the smallest id. `a`'s entries are met first.
    static InkNeutralDocument merge(const InkNeutralDocument& a, const InkNeutralDocument& b);
    // As merge, but each bucket takes the identity the pulled copy gives it.
    static InkNeutralDocument mergePreferringIdentities(const InkNeutralDocument& local,
                                                        const InkNeutralDocument& pulled);

    // Per number, strokes with the same point count and content key keep the smallest id (which takes a Zozudu key
    // from the others when it has none); the others go, tombstoned at the later of their tombstone and `time`.
    // Strokes with values beyond ±1e10, where content keys stop telling strokes apart, take no part.
    static void collapseDuplicateStrokes(StrokeTable& strokes, std::map<std::string, TimePoint>& tombstones,
                                         TimePoint time);

    // The page or bucket of that number with its strokes in id order; none without strokes.
    static std::optional<InkNeutralPage> mergedPage(std::int64_t pageIndex, const MergeTables& tables);
    static std::optional<InkNeutralBucket> mergedBucket(std::int64_t bucket, const MergeTables& tables);
};

}  // namespace quillar
