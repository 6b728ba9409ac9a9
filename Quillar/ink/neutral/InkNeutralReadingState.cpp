#include "Quillar/ink/neutral/InkNeutralReadingState.h"

#include <algorithm>

#include "Quillar/ink/neutral/InkNeutralRecordFields.h"

namespace quillar {

namespace {

std::optional<TimePoint> later(const std::optional<TimePoint>& a, const std::optional<TimePoint>& b) {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

}  // namespace

bool operator==(const InkNeutralReadingState& a, const InkNeutralReadingState& b) { return recordsEqual(a, b); }

InkNeutralReadingState InkNeutralReadingState::merged(const InkNeutralReadingState& other) const {
    const InkNeutralReadingState& a = *this;
    const InkNeutralReadingState& b = other;
    const TimePoint resetA = a.resetAt.value_or(InkNeutralDateCoding::distantPast());
    const TimePoint resetB = b.resetAt.value_or(InkNeutralDateCoding::distantPast());
    if (resetA != resetB) return resetA > resetB ? a : b;

    bool aLeads;
    if (a.updatedAt != b.updatedAt)
        aLeads = a.updatedAt > b.updatedAt;
    else if (a.pageCount != b.pageCount)
        aLeads = a.pageCount > b.pageCount;
    else
        aLeads = a.visitedPages.size() >= b.visitedPages.size();
    const InkNeutralReadingState& leader = aLeads ? a : b;
    const InkNeutralReadingState& follower = aLeads ? b : a;

    InkNeutralReadingState result = leader;
    if (leader.pageCount == follower.pageCount || leader.pageCount == 0) {
        result.pageCount = follower.pageCount;
        std::vector<std::int64_t> pages = leader.visitedPages;
        pages.insert(pages.end(), follower.visitedPages.begin(), follower.visitedPages.end());
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        result.visitedPages = std::move(pages);
        result.lastPageIndex = leader.lastPageIndex ? leader.lastPageIndex : follower.lastPageIndex;
    }
    result.lastOpenedAt = later(a.lastOpenedAt, b.lastOpenedAt);
    result.markedReadAt = later(a.markedReadAt, b.markedReadAt);
    result.updatedAt = std::max(a.updatedAt, b.updatedAt);
    return result;
}

}  // namespace quillar
