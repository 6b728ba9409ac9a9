#pragma once
// The values shared by everything that places reading-mode ink again after a paper's structure was rebuilt: the key
// of a stroke, the PDF lines of a block, the evidence that placed a stroke (Rung) and why one stayed unplaced
// (Reason), each with its raw string, and the layout-neutral document a placement runs over, which its holders keep
// whole and never look into.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/pdf/LineJoinBasis.h"
#include "Quillar/reading/layout/ReadingBlock.h"
#include "Platform/ink/Stroke.h"
#include "Quillar/foundation/records/RawValueEnum.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"

namespace quillar {

struct InkPlacementResolver {
    // One stroke: its bucket and its position in the bucket's drawing.
    struct Key {
        std::int64_t bucket = 0;
        std::int64_t index = 0;

        bool operator==(const Key&) const = default;
        auto operator<=>(const Key&) const = default;  // bucket first
    };

    // One line of a block's display text mapped onto the PDF's page text (UTF-16 offsets).
    struct PDFLine {
        std::int64_t page = 0;      // page index, from 0
        std::int64_t pdfStart = 0;  // the line's first character in the page text
        std::int64_t length = 0;    // the line's length in the block's display text
        std::int64_t offset = 0;    // the line's start in the block's display text
        std::vector<std::int64_t> insertedSpaces;  // relative to `offset`: spaces the page text lacks
        bool wholeLine = false;  // only the whole line maps, not single characters

        bool operator==(const PDFLine&) const = default;
    };

    // The evidence that placed a stroke, in ladder order.
    enum class Rung { native, nativeSecondary, shortBlock, span, text, slidingText, pdfCharacter, head, card };

    // Why a stroke stayed unplaced.
    enum class Reason {
        noEvidence,
        blockGone,
        textNotFound,
        textNotUnique,
        ambiguousInOldDocument,
        outsideSpanProof,
        windowTooShort,
        pastEnd,
        outsideHeadProof,
        severalShortBlocks,
        severalSpans,
        clusterIncomplete,
        translationRowGone,
        rowRemoved,
        cardRegionUnknown,
        noCardOverlap,
        severalCards,
        cardRegionChanged,
        cardCaptionChanged,
        noBasisForRow,
        noTextAnchor,
    };

    // The layout-neutral document of one reading layout. Its rows (blocks) come with the placement document that
    // builds them; what is here is what rows cannot show.
    struct Document {
        struct UnshownText {
            std::string id;  // block id
            std::string text;
            std::int64_t page = 0;
            std::int64_t lastPage = 0;

            bool operator==(const UnshownText&) const = default;
        };

        std::set<std::string> hiddenBlockIDs;  // structure blocks no reading row shows
        std::vector<UnshownText> unshownTexts;
        std::set<std::int64_t> hiddenTextPages;  // pages on which the estimator dropped hidden text

        bool operator==(const Document&) const = default;
    };

    // Where one stroke is drawn now: at a character position of a block (text), in a block's row (row), skipped as
    // a duplicate, or not at all (unplaced, with a reason).
    struct Placement {
        enum class Kind { text, row, skipped, unplaced };
        Kind kind = Kind::unplaced;
        std::string blockID;               // text, row
        std::optional<std::int64_t> offset;  // text: the UTF-16 offset in the block's display text
        std::optional<Rung> rung;            // text, row
        std::optional<Reason> reason;        // unplaced

        bool operator==(const Placement&) const = default;
    };

    // How a bucket's card ink relates to the card its row shows now.
    enum class CardFrame { region, split, perNote, shown, changed };

    // A card row's current card, as the reading view gives it: the kind code ("eq", "fig", "tbl"), the region
    // [min x, min y, width, height] when known, and the region the row had before when it differs.
    struct CardRegion {
        std::string kindCode;
        std::optional<std::vector<double>> region;
        std::optional<std::vector<double>> oldRegion;

        bool operator==(const CardRegion&) const = default;
    };

    // The ink of one bucket as the resolver takes it.
    struct Bucket {
        std::int64_t number = 0;
        std::vector<platform::ink::Stroke> strokes;
        std::optional<std::vector<PDFLine>> oldPDFLines;
    };
    // What the resolver asks of the caller while it runs: the entries filed under a key (empty when none).
    using Lookup = std::function<std::vector<std::int64_t>(const std::string& key)>;

    // The resolver's operations. Until the placement engine installs them they are unavailable: no placements, no
    // moved strokes, no card verdict; callers then keep ink where it was written.
    struct Functions {
        std::function<std::map<Key, Placement>(const Document&, const std::vector<Bucket>&, const Lookup&)> resolve;
        std::function<std::optional<platform::ink::Stroke>(const Placement&, const platform::ink::Stroke&)> placeStroke;
        std::function<CardFrame(const std::optional<ReadingInkBasis>&, const CardRegion&)> cardFrame;
    };
    static void install(Functions functions);
    static const Functions& installed();

    // Builds the placement document of a reading layout from its rows, its structure (opaque here) and the rows'
    // line-join bases by row id. Until the placement engine installs it there is none, so no placement table is
    // made: ink stays where it was written rather than going to a made-up place.
    using MakeDocument = std::function<std::optional<Document>(
        const std::vector<ReadingBlock>& rows, const std::shared_ptr<const void>& ast,
        const std::map<std::string, LineJoinBasis>& rowBases)>;
    static void installMakeDocument(MakeDocument make);
    static std::optional<Document> makeDocument(const std::vector<ReadingBlock>& rows,
                                                const std::shared_ptr<const void>& ast,
                                                const std::map<std::string, LineJoinBasis>& rowBases);

    static std::map<Key, Placement> resolve(const Document& document, const std::vector<Bucket>& buckets,
                                            const Lookup& lookup);
    // The stroke moved into row coordinates for the placement; none when it cannot be drawn there.
    static std::optional<platform::ink::Stroke> placeStroke(const Placement& placement,
                                                            const platform::ink::Stroke& stored);
    // The card verdict of a basis (as seen for the open content) against the row's current card; none while no
    // resolver is installed.
    static std::optional<CardFrame> cardFrame(const std::optional<ReadingInkBasis>& basis, const CardRegion& card);
};

std::size_t hashValue(const InkPlacementResolver::Key& key);

// Rung raw strings: "P0", "P0s", "P1", "P2", "P3", "P3s", "P5" (pdfCharacter), "P4" (head), "card".
template <>
struct EnumRawValues<InkPlacementResolver::Rung> {
    static constexpr std::array<std::string_view, 9> values = {"P0", "P0s", "P1", "P2", "P3", "P3s", "P5", "P4", "card"};
};

// Reason raw strings are the case names.
template <>
struct EnumRawValues<InkPlacementResolver::Reason> {
    static constexpr std::array<std::string_view, 21> values = {
        "noEvidence",         "blockGone",         "textNotFound",     "textNotUnique",     "ambiguousInOldDocument",
        "outsideSpanProof",   "windowTooShort",    "pastEnd",          "outsideHeadProof",  "severalShortBlocks",
        "severalSpans",       "clusterIncomplete", "translationRowGone", "rowRemoved",      "cardRegionUnknown",
        "noCardOverlap",      "severalCards",      "cardRegionChanged", "cardCaptionChanged", "noBasisForRow",
        "noTextAnchor"};
};

}  // namespace quillar

template <>
struct std::hash<quillar::InkPlacementResolver::Key> {
    std::size_t operator()(const quillar::InkPlacementResolver::Key& key) const { return quillar::hashValue(key); }
};
