#pragma once
// The reading progress of one library document: pages seen, the last page, when it was opened, marked read or
// reset, and its star. A plain value; callers take it from the reading-state store, change it and save the map.
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/reading/LibraryReadingStatus.h"

namespace quillar {

struct DocumentReadingState {
    std::int64_t pageCount = 0;             // 0 when unknown
    std::set<std::int64_t> visitedPages;    // zero-based
    std::optional<std::int64_t> lastPageIndex;
    std::optional<TimePoint> lastOpenedAt;
    std::optional<TimePoint> markedReadAt;
    std::optional<TimePoint> resetAt;       // absent reads as the distant past
    TimePoint updatedAt = distantPast();    // only ever raised
    bool starred = false;
    std::optional<TimePoint> starredChangedAt;

    static TimePoint distantPast();

    LibraryReadingStatus status() const;
    // The share of pages visited as a whole percent: 0 without a page count or a visit, 100 once every page was
    // seen, else rounded and kept within 1…99 so that a started paper never reads as 0 or finished.
    int progressPercent() const;
    bool hasNoProgress() const;

    // Each answers whether something changed that must be saved.
    bool reset(TimePoint date);
    bool markRead(TimePoint date);
    void markOpened(TimePoint date);

    bool operator==(const DocumentReadingState&) const = default;

private:
    void raiseUpdatedAt(TimePoint date);
};

// The JSON object of a state; dates as seconds since 2001. Decoding throws RecordCodingError when `pageCount`,
// `visitedPages`, `updatedAt` or `starred` is missing or a value has the wrong type.
std::string encodeDocumentReadingState(const DocumentReadingState& state);
DocumentReadingState decodeDocumentReadingState(std::string_view json);

}  // namespace quillar
