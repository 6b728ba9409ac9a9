#pragma once
// The reading index of one reading-mode layout. So far its signature (what identifies the reading rows a placement
// of reading-mode ink was computed for, so that a placement made for other rows is not taken for current) and the
// per-row answers reading ink asks of it, which the reading-mode layout installs; until it does, a row has no card
// region, quad page, line-join basis, kind name or ink identity.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/pdf/LineJoinBasis.h"
#include "Quillar/reading/layout/ReadingBlock.h"

namespace quillar {

struct ReadingModeIndex {
    struct DocumentSignature {
        std::optional<std::string> fileID;
        std::int64_t astBlockCount = 0;
        std::optional<TimePoint> astBuiltAt;
        std::int64_t readingBlockCount = 0;

        // Equal when all four fields are.
        bool operator==(const DocumentSignature&) const = default;
    };

    // The per-row answers; `index` is the layout's index object, opaque here.
    struct Accessors {
        std::function<std::optional<std::vector<double>>(const void* index, const ReadingBlock&)> cardRegion;
        std::function<std::optional<std::int64_t>(const void* index, const ReadingBlock&)> firstQuadPage;
        std::function<std::optional<BlockInkIdentity>(const void* index, const ReadingBlock&)> inkIdentity;
        // The line-join text of the row's line-join basis.
        std::function<std::optional<std::string>(const void* index, const ReadingBlock&)> lineJoinText;
        std::function<std::optional<std::string>(const void* index, const ReadingBlock&)> sourceBlockKindName;
        // The row's line-join basis itself, for the placement document.
        std::function<std::optional<LineJoinBasis>(const void* index, const ReadingBlock&)> lineJoinBasis;
    };
    // What a reading-ink settlement reads of a prepared layout's index.
    struct Prepared {
        const void* index = nullptr;  // the layout's index object, for the accessors
        std::optional<DocumentSignature> documentSignature;
        // Moves each time the index is prepared again; read live while a placement document is built.
        std::function<std::uint64_t()> prepareGeneration;
        std::shared_ptr<const void> ast;  // the structure the rows come from, opaque here
        std::vector<std::string> documentTexts;
        std::map<std::int64_t, std::string> blocksByInkBucket;           // bucket number → reading block id
        std::map<std::string, ReadingBlock> readingBlocks;                // reading block id → row
        std::map<std::string, std::vector<double>> legacyCardRegions;     // source block id → region of before
    };

    static void install(Accessors accessors);
    static const Accessors& installed();
};

}  // namespace quillar
