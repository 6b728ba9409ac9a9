#pragma once
// The layout-neutral ink document, the one form in which a paper's handwriting leaves this device (".quillar-ink.json"
// beside the paper in the library): page strokes in PDF page space, bucket strokes with what ties them to their
// text, stroke tombstones, each device's reading state and the paper card. Other devices read and write it, so its
// keys, their order (sorted), numbers and dates stay exactly as they are.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/neutral/InkNeutralBucket.h"
#include "Quillar/ink/neutral/InkNeutralPage.h"
#include "Quillar/ink/neutral/InkNeutralPaperCard.h"
#include "Quillar/ink/neutral/InkNeutralReadingState.h"

namespace quillar {

struct InkNeutralDocument {
    std::int64_t schema = 2;  // 3 once it carries a paper card; any number is read
    std::string fileId;
    std::optional<std::string> documentId;
    std::optional<std::string> contentSha1;
    TimePoint updatedAt;
    std::vector<InkNeutralPage> pdf;       // pages with at least one stroke
    std::vector<InkNeutralBucket> reading;  // buckets with at least one stroke
    std::map<std::string, TimePoint> tombstones;  // stroke id → deletion time
    std::optional<std::map<std::string, InkNeutralReadingState>> readingState;  // by device id
    std::optional<InkNeutralPaperCard> paperCard;

    // The newest format this build writes and understands whole.
    static constexpr std::int64_t newestKnownSchema = 3;
    // Limits on a document from outside, checked before and while parsing.
    static constexpr std::size_t maximumBytes = 64u << 20;
    static constexpr std::size_t maximumNesting = 16;
    // Another device's reading state older than this is dropped when this device stores its own.
    static constexpr std::int64_t readingStateLifetimeSeconds = 15552000;

    // Throws RecordCodingError naming the key path that failed: a missing or ill-typed required field, a tool other
    // than the three, a malformed date, a real that overflows a double (numberOutOfRange); more than maximumBytes
    // (numberOutOfRange) or nesting deeper than maximumNesting (nestingTooDeep). A paper card that does not decode
    // is read as absent.
    static InkNeutralDocument decode(std::string_view bytes);
    // Compact JSON with sorted keys. Throws RecordCodingError (nonFiniteNumber) for NaN or an infinity.
    std::string encode() const;

    // A schema above the newest known one: keys this build does not know were dropped when it was read, so a
    // merged copy must not be written back over it.
    bool isNewerThanKnown() const { return schema > newestKnownSchema; }

    // Stores this device's state; other devices' entries last updated more than 180 days before `now` go.
    void setReadingState(const InkNeutralReadingState& state, const std::string& deviceID, TimePoint now);
    // A present card raises the schema to 3 when it is below 4; clearing the card leaves the schema.
    void setPaperCard(const std::optional<InkNeutralPaperCard>& card);
    // All devices' states folded in device id order; none without any.
    std::optional<InkNeutralReadingState> mergedReadingState() const;
};

bool operator==(const InkNeutralDocument& a, const InkNeutralDocument& b);

}  // namespace quillar
