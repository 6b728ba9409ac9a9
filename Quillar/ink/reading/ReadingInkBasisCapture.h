#pragma once
// Captures the bases of a paper's reading-ink buckets: from the block the reading screen shows for a bucket, or from
// a block of a stale structure table when the bucket's block is known only there; and completes a "written" basis
// with the uniqueness of its text. One pure computation over its input; which basis a bucket finally keeps is decided
// by the page ink document and the ink storage.
//
// Capture times are whole seconds, except that of a written basis checked now, which keeps its fraction. Uniqueness
// checks are batched: a first pass only records which texts need checking against which document version (the
// current texts, or one stale table), so each version is scanned once per window length.
#include <cstdint>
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
        std::vector<std::string> documentTexts;  // the current document's, for the uniqueness of written text
        std::optional<std::int64_t> estimator;   // the current structure-estimator version
        std::vector<StaleStructureStore::Table> staleTables;  // in the legacy store's order
        TimePoint now;
    };
    struct Output {
        std::map<std::int64_t, ReadingInkBasis> bases;  // a bucket without a basis has no entry
    };

    // The bases by bucket number; when two buckets carry one number, the later one's basis stands. Never fails.
    static Output capture(const Input& input);
};

}  // namespace quillar
