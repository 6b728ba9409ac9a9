#pragma once
// What the ink of one reading-mode bucket was written against: the block, its pages and text, the row geometry, the
// structure estimate it came from, and how that was learnt (the source). The basis lets the ink be placed again
// after the structure was rebuilt, carried to other devices and listed when it cannot be placed. Stored per bucket
// in reading-ink sidecars and in archives; its JSON (ReadingInkBasisJSON.h) travels between devices.
//
// Where two bases of one bucket meet, one replaces the other only through `absorbing` or `merged`: a weaker source
// never displaces a stronger one, a first-hand basis is not displaced by a replayed one of the same rank, and an
// unrecognised source is displaced only by another unrecognised one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"

namespace quillar {

struct ReadingInkBasis {
    // How a basis was obtained; any text is kept as read. The higher rank is the stronger basis.
    class Source {
    public:
        Source() = default;
        explicit Source(std::string raw) : raw_(std::move(raw)) {}

        static Source staleAST() { return Source("stale-ast"); }   // a block of a stale structure table
        static Source written() { return Source("written"); }      // recorded as the strokes were written
        static Source spanProof() { return Source("span-proof"); }
        static Source moved() { return Source("moved"); }          // the screen block after a re-anchoring
        static Source sameID() { return Source("same-id"); }       // the screen block with the bucket's block id
        static Source adopted() { return Source("adopted"); }      // the screen block at the bucket's number
        static Source retained() { return Source("retained"); }    // only carries a retained record

        const std::string& raw() const { return raw_; }
        // "stale-ast" 6, "written" 5, "span-proof" 4, "moved" and "same-id" 3, "adopted" 2, "retained" 1; any other
        // text ranks above them all (the largest integer).
        std::int64_t rank() const;
        // "stale-ast" or "written".
        bool isFirstHandKind() const;

        bool operator==(const Source&) const = default;

    private:
        std::string raw_;
    };

    // What an erased bucket kept of its attributes, to give back when it holds ink again.
    struct Retained {
        std::optional<BlockInkIdentity> identity;
        std::optional<std::string> space;  // raw text of a ReadingInkSpace
        std::optional<double> anchorWidth;

        bool isEmpty() const { return !identity && !space && !anchorWidth; }
        bool operator==(const Retained&) const = default;
    };

    // The row geometry on this device.
    struct LocalRow {
        std::vector<double> region;
        std::optional<double> padding;
        double rowWidth = 0;
        double rowHeight = 0;
        std::optional<double> textScale;
        TimePoint since;  // from when this geometry holds
        std::optional<std::string> contentSha1;

        bool operator==(const LocalRow&) const = default;
    };

    Source source;
    std::optional<std::int64_t> estimator;  // structure estimator version the basis describes
    std::optional<std::string> blockID;
    std::optional<std::string> kind;
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> lastPage;
    std::optional<std::string> text;       // the row's text as written against
    std::optional<std::string> textForm;   // "lineJoin" or "display"
    std::optional<std::vector<std::vector<std::int64_t>>> ambiguous;  // [start, end) UTF-16 stretches of `text`
    bool uniqueChecked = false;            // `ambiguous` was computed for `text`
    std::optional<std::vector<double>> region;  // x, y, width, height in PDF page coordinates
    std::optional<double> rowWidth;
    std::optional<double> rowHeight;
    std::optional<double> textScale;
    std::optional<BlockInkIdentity> identity;
    std::optional<Retained> retained;
    TimePoint capturedAt;
    std::optional<bool> unrecordedLocalStrokes;
    std::optional<TimePoint> ownTableCapturedAt;
    std::optional<LocalRow> localRow;
    std::optional<std::string> contentSha1;  // PDF content the geometry fields belong to
    std::optional<bool> replayed;

    // Every field, dates exactly.
    bool operator==(const ReadingInkBasis&) const = default;

    // Source "stale-ast" or "written", not replayed.
    bool isFirstHand() const;
    // `text` for a first-hand kind of source whose text is not the display form; otherwise none.
    std::optional<std::string> writtenText() const;
    // Whether every real number it holds (region, row sizes, text scale, the retained anchor width and the local
    // row's) is finite: JSON has no form for the others, so only such a basis can be stored.
    bool hasFiniteNumbers() const;

    // Fitted to the PDF content with the given SHA-1: the content-dependent geometry is dropped when the basis was
    // measured on other content, the local row when its own content differs. Unchanged without a SHA-1.
    ReadingInkBasis matchingContent(const std::optional<std::string>& contentSha1) const;
    // Equal once capture time, retained record, unrecorded flag, own-table time and local row are set aside.
    static bool sameContent(const ReadingInkBasis& a, const ReadingInkBasis& b);
    // One basis from two of the same bucket: the higher rank wins, then the first-hand one, then the later capture
    // (`a` on a tie); the winner takes what it lacks of the loser's records.
    static ReadingInkBasis merged(const ReadingInkBasis& a, const ReadingInkBasis& b);
    // The bucket's basis after `incoming` is offered to the one it has.
    static ReadingInkBasis absorbing(const std::optional<ReadingInkBasis>& existing, const ReadingInkBasis& incoming);
    // Whether an offered basis should replace the bucket's current one: always without a current basis; never over
    // unrecorded local strokes or a first-hand basis; over a replayed first-hand kind at the same rank or above;
    // otherwise only from a strictly higher rank.
    static bool outranks(const ReadingInkBasis& offered, const std::optional<ReadingInkBasis>& current);
};

}  // namespace quillar
