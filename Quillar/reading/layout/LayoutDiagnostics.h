#pragma once
// What one reading-mode layout pass did besides making blocks: the structure blocks it dropped and why, where it put
// each figure and table, which zones suppressed text, which blocks went to the end as notes, and whether it fell
// back to the relaxed filter. The diagnostics report writes the entries with their field names as keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar::ReadingModeLayoutEngine {

struct LayoutDiagnostics {
    struct DroppedBlock {
        std::string blockID;
        std::string kind;  // the structure kind's raw name
        std::int64_t page = 0;  // of the first quad; 0 without quads
        std::string reason;     // "header-footer", "artifact-token", "figure-zone", "unknown-kind"
        std::string textPrefix;  // first 80 characters
    };
    struct FigurePlacement {
        std::string captionBlockID;
        std::string captionPrefix;  // first 80 characters
        double insertionKey = 0;
        std::optional<std::string> citingBlockID;
        std::string strategy;
    };
    struct Zone {
        std::string captionBlockID;
        std::int64_t page = 0;
        double minX = 0;
        double maxX = 0;
        double minY = 0;
        double maxY = 0;
        std::string source;  // "detected" or "estimated"
    };

    std::vector<DroppedBlock> droppedBlocks;
    std::vector<FigurePlacement> figurePlacements;  // caption order
    std::vector<Zone> suppressZones;                // in the order built
    std::vector<std::string> footnoteBlockIDs;      // reading order
    bool usedRelaxedFilter = false;
};

constexpr auto recordFields(std::type_identity<LayoutDiagnostics::DroppedBlock>) {
    using R = LayoutDiagnostics::DroppedBlock;
    return std::tuple{recordField("blockID", &R::blockID), recordField("kind", &R::kind),
                      recordField("page", &R::page), recordField("reason", &R::reason),
                      recordField("textPrefix", &R::textPrefix)};
}

constexpr auto recordFields(std::type_identity<LayoutDiagnostics::FigurePlacement>) {
    using R = LayoutDiagnostics::FigurePlacement;
    return std::tuple{recordField("captionBlockID", &R::captionBlockID),
                      recordField("captionPrefix", &R::captionPrefix),
                      recordField("insertionKey", &R::insertionKey),
                      recordField("citingBlockID", &R::citingBlockID), recordField("strategy", &R::strategy)};
}

constexpr auto recordFields(std::type_identity<LayoutDiagnostics::Zone>) {
    using R = LayoutDiagnostics::Zone;
    return std::tuple{recordField("captionBlockID", &R::captionBlockID), recordField("page", &R::page),
                      recordField("minX", &R::minX), recordField("maxX", &R::maxX),
                      recordField("minY", &R::minY), recordField("maxY", &R::maxY),
                      recordField("source", &R::source)};
}

constexpr auto recordFields(std::type_identity<LayoutDiagnostics>) {
    using R = LayoutDiagnostics;
    return std::tuple{recordField("droppedBlocks", &R::droppedBlocks),
                      recordField("figurePlacements", &R::figurePlacements),
                      recordField("suppressZones", &R::suppressZones),
                      recordField("footnoteBlockIDs", &R::footnoteBlockIDs),
                      recordField("usedRelaxedFilter", &R::usedRelaxedFilter)};
}

inline bool operator==(const LayoutDiagnostics::DroppedBlock& a, const LayoutDiagnostics::DroppedBlock& b) {
    return recordsEqual(a, b);
}
inline bool operator==(const LayoutDiagnostics::FigurePlacement& a, const LayoutDiagnostics::FigurePlacement& b) {
    return recordsEqual(a, b);
}
inline bool operator==(const LayoutDiagnostics::Zone& a, const LayoutDiagnostics::Zone& b) {
    return recordsEqual(a, b);
}
inline bool operator==(const LayoutDiagnostics& a, const LayoutDiagnostics& b) { return recordsEqual(a, b); }

}  // namespace quillar::ReadingModeLayoutEngine
