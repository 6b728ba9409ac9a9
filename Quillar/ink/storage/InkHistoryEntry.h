#pragma once
// One change of a paper's ink in its history: which page, what happened, when and who caused it ("iCloud" for pages
// from the cloud backup, else the device's description). Histories are kept newest first; two entries with the same
// id count as one when histories are joined.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/ink/storage/InkHistoryAction.h"

namespace quillar {

struct InkHistoryEntry {
    std::string id;
    TimePoint at;
    InkHistoryAction action = InkHistoryAction::drew;
    std::int64_t pageIndex = 0;  // the page number of the page key concerned
    std::string actorLabel;

    // An entry with a new id (a random UUID in lower case).
    static InkHistoryEntry make(TimePoint at, InkHistoryAction action, std::int64_t pageIndex, std::string actorLabel);
};

// Over all five fields.
bool operator==(const InkHistoryEntry& a, const InkHistoryEntry& b);
std::size_t hashValue(const InkHistoryEntry& entry);

}  // namespace quillar

template <>
struct std::hash<quillar::InkHistoryEntry> {
    std::size_t operator()(const quillar::InkHistoryEntry& entry) const { return quillar::hashValue(entry); }
};
