#pragma once
// Builds the placement table of a paper's reading ink from snapshots of its buckets, off the main thread. The
// builder never touches the page ink document: everything it needs is in the input. The placement engine installs
// the build; until then it is unavailable and answers no table (the document then keeps drawing ink where it was
// written).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Quillar/ink/placement/BlockInkIdentity.h"
#include "Quillar/ink/placement/InkPlacementResolver.h"
#include "Quillar/ink/reading/ReadingInkBasis.h"
#include "Quillar/ink/reading/ReadingInkPlacementTable.h"
#include "Quillar/reading/ReadingInkSpace.h"
#include "Quillar/reading/index/ReadingModeIndex.h"
#include "Quillar/reading/layout/ReadingCardFrame.h"

namespace quillar {

struct ReadingInkPlacementBuilder {
    // One bucket as the document held it when the refresh began.
    struct BucketSnapshot {
        platform::ink::Drawing drawing;
        std::optional<ReadingInkSpace> space;
        std::optional<BlockInkIdentity> identity;
        std::optional<ReadingInkBasis> basis;
        std::map<std::string, std::string> strokeIDs;  // stroke key → stroke id
        std::uint64_t epoch = 0;                       // content version
        std::optional<ReadingCardFrame::FigureRow> storedFigureRow;
        std::optional<std::vector<InkPlacementResolver::PDFLine>> oldPDFLines;

        bool operator==(const BucketSnapshot&) const = default;
    };

    struct Input {
        std::shared_ptr<const InkPlacementResolver::Document> document;
        ReadingModeIndex::DocumentSignature rows;
        std::vector<std::string> texts;
        std::map<std::int64_t, BucketSnapshot> snapshots;
        std::set<std::string> tombstones;
        std::shared_ptr<const ReadingInkPlacementTable> previous;
    };

    using Build = std::function<std::optional<ReadingInkPlacementTable>(const Input&)>;
    static void install(Build build);
    // Pure; may run on any thread. None while no builder is installed.
    static std::optional<ReadingInkPlacementTable> build(const Input& input);
};

}  // namespace quillar
