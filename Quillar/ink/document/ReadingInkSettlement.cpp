#include "Quillar/ink/document/ReadingInkSettlement.h"

#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar {

namespace {

// Keys in byte order (std::map's order for these ASCII keys), "key=count" joined by blanks; "-" for none.
std::string countsText(const std::map<std::string, std::int64_t>& counts) {
    if (counts.empty()) return "-";
    std::string text;
    for (const auto& [key, count] : counts) {
        if (!text.empty()) text += ' ';
        text += key + "=" + std::to_string(count);
    }
    return text;
}

}  // namespace

void ReadingInkSettlement::takeCounts(const ReadingInkPlacementTable& table) {
    unplacedStrokes = table.unplacedCount;
    drawnStrokes = table.drawnCount;
    buckets = table.bucketCount;
    placedByRung.clear();
    for (const auto& [rung, count] : table.placedByRung) placedByRung[rawValue(rung)] += count;
    unplacedByReason.clear();
    for (const auto& [reason, count] : table.unplacedByReason) unplacedByReason[rawValue(reason)] += count;
}

std::string ReadingInkSettlement::summary() const {
    return "reading ink settled: placement=" + std::string(placementEnabled ? "on" : "off") +
           " buckets=" + std::to_string(buckets) + " drawn=" + std::to_string(drawnStrokes) + " [" +
           countsText(placedByRung) + "] unplaced=" + std::to_string(unplacedStrokes) + " [" +
           countsText(unplacedByReason) + "] bases captured=" + std::to_string(capturedBases) +
           " carried=" + std::to_string(migratedPages) + " orphans=" + std::to_string(orphanPages);
}

}  // namespace quillar
