#pragma once
// Captures the bases of a paper's reading-ink buckets from the rows on screen and the stale structure tables.
// Reading-mode ink installs the capture; until then it is unavailable and captures no bases.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"

namespace quillar {

struct ReadingInkBasisCapture {
    // One reading row as the capture sees it.
    struct ScreenBlock {
        std::string blockID;
        BlockInkIdentity identity;
        std::optional<std::string> kind;
        std::int64_t page = 0;
        std::optional<std::int64_t> lastPage;
        std::optional<std::string> lineJoinText;
        std::optional<std::vector<double>> region;  // [min x, min y, width, height]
        std::optional<std::string> label;

        bool operator==(const ScreenBlock&) const = default;
    };

    // A bucket given to the capture, with the basis it already has.
    struct Bucket {
        std::int64_t bucket = 0;
        std::optional<BlockInkIdentity> identity;
        std::optional<ReadingInkBasis> basis;
        bool wasReanchored = false;

        bool operator==(const Bucket&) const = default;
    };

    struct Input {
        std::vector<Bucket> buckets;
        std::map<std::int64_t, ScreenBlock> screen;  // screen key → the row a bucket sits on
        std::vector<std::string> documentTexts;
        std::optional<std::int64_t> estimator;
        std::vector<StaleStructureStore::Table> staleTables;
        TimePoint now;
    };
    struct Output {
        std::map<std::int64_t, ReadingInkBasis> bases;
    };

    using Function = std::function<Output(const Input&)>;
    static void install(Function function);
    static Output capture(const Input& input);
};

}  // namespace quillar
