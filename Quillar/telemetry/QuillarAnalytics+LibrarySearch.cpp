// The library search record and the signal of a finished library search.
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/telemetry/QuillarAnalytics.h"
#include "Quillar/telemetry/QuillarMilestones.h"

namespace quillar {

namespace {

// Process-wide, main thread only.
struct LibrarySearchRecord {
    std::optional<std::string> pendingQuery;
    std::int64_t pendingHits = 0;
    std::optional<std::string> lastReportedQuery;
};

LibrarySearchRecord& searchRecord() {
    static LibrarySearchRecord record;
    return record;
}

}  // namespace

std::string QuillarAnalytics::rawValue(LibrarySearchKind kind) {
    switch (kind) {
    case LibrarySearchKind::doi: return "doi";
    case LibrarySearchKind::tag: return "tag";
    case LibrarySearchKind::text: break;
    }
    return "text";
}

void QuillarAnalytics::noteLibrarySearch(const std::string& query, std::int64_t hitCount) {
    auto& record = searchRecord();
    const auto trimmed = trimmingWhitespaceAndNewlines(query);
    if (trimmed.empty()) {
        record.pendingQuery.reset();
        record.pendingHits = 0;
        return;
    }
    if (record.pendingQuery != trimmed) record.lastReportedQuery.reset();
    record.pendingQuery = trimmed;
    record.pendingHits = hitCount;
}

std::optional<QuillarAnalytics::PendingLibrarySearch> QuillarAnalytics::takeLibrarySearchToReport() {
    auto& record = searchRecord();
    if (!record.pendingQuery || record.pendingQuery == record.lastReportedQuery) return std::nullopt;
    record.lastReportedQuery = record.pendingQuery;
    return PendingLibrarySearch{*record.pendingQuery, record.pendingHits};
}

std::string QuillarAnalytics::wordCountBucket(std::int64_t words) {
    if (words < 2) return "1";
    if (words < 4) return "2-3";
    return "4+";
}

void QuillarAnalytics::trackLibrarySearch(LibrarySearchKind kind, std::int64_t words, std::int64_t hits) {
    trackSignal("Search.run", {{"area", "library_field"},
                               {"field", rawValue(kind)},
                               {"words", wordCountBucket(words)},
                               {"hits", countBucket(hits)}});
    QuillarMilestones::shared().record(QuillarMilestones::Step::firstSearch);
}

void QuillarAnalytics::resetLibrarySearchForTesting() { searchRecord() = {}; }

}  // namespace quillar
