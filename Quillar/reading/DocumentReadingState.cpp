#include "Quillar/reading/DocumentReadingState.h"

#include <algorithm>
#include <cmath>

#include "Quillar/reading/DocumentReadingStateJSON.h"

namespace quillar {

TimePoint DocumentReadingState::distantPast() {
    // As far back as the clock reaches comfortably; earlier stored dates read as this one.
    return TimePoint(Duration(std::numeric_limits<Duration::rep>::min() / 4));
}

LibraryReadingStatus DocumentReadingState::status() const {
    if (markedReadAt) return LibraryReadingStatus::read;
    if (pageCount > 0) {
        const auto needed = std::max<std::int64_t>(1, std::int64_t(std::ceil(0.9 * double(pageCount))));
        if (std::int64_t(visitedPages.size()) >= needed) return LibraryReadingStatus::read;
    }
    if (lastOpenedAt || !visitedPages.empty()) return LibraryReadingStatus::inProgress;
    return LibraryReadingStatus::unread;
}

int DocumentReadingState::progressPercent() const {
    const auto visited = std::int64_t(visitedPages.size());
    if (pageCount <= 0 || visited == 0) return 0;
    if (visited >= pageCount) return 100;
    const auto rounded = std::llround(double(visited) / double(pageCount) * 100.0);
    return int(std::clamp<long long>(rounded, 1, 99));
}

bool DocumentReadingState::hasNoProgress() const { return visitedPages.empty() && !lastOpenedAt && !markedReadAt; }

void DocumentReadingState::raiseUpdatedAt(TimePoint date) {
    if (date >= updatedAt) updatedAt = date;
}

bool DocumentReadingState::reset(TimePoint date) {
    const bool hadProgress = !hasNoProgress() || pageCount != 0;
    visitedPages.clear();
    lastPageIndex.reset();
    lastOpenedAt.reset();
    markedReadAt.reset();
    pageCount = 0;
    resetAt = std::max(date, resetAt.value_or(distantPast()));
    raiseUpdatedAt(date);
    return hadProgress;
}

bool DocumentReadingState::markRead(TimePoint date) {
    if (markedReadAt) return false;
    markedReadAt = date;
    raiseUpdatedAt(date);
    return true;
}

void DocumentReadingState::markOpened(TimePoint date) {
    lastOpenedAt = date;
    raiseUpdatedAt(date);
}

namespace {

OrderedJSON dateJSON(TimePoint date) { return ReferenceDateCoding::encode(date, {}); }

TimePoint dateFrom(const JSON& json, const CodingPath& path) {
    if (!json.is_number()) throwCodingError(RecordCodingError::Code::wrongType, path);
    const double seconds = json.get<double>();
    const double earliest = ReferenceDateCoding::secondsSinceReferenceDate(DocumentReadingState::distantPast());
    // Another device's "distant past" lies before what the clock holds; it means the same.
    if (std::isfinite(seconds) && seconds <= earliest) return DocumentReadingState::distantPast();
    TimePoint date;
    ReferenceDateCoding::decode(json, date, path);
    return date;
}

std::optional<TimePoint> optionalDate(const JSON& json, const char* key, const CodingPath& path) {
    const JSON* value = presentMember(json, key);
    if (!value) return std::nullopt;
    return dateFrom(*value, path.child(key));
}

}  // namespace

OrderedJSON readingStateToJSON(const DocumentReadingState& state) {
    OrderedJSON json = OrderedJSON::object();
    json["pageCount"] = state.pageCount;
    OrderedJSON pages = OrderedJSON::array();
    for (auto page : state.visitedPages) pages.push_back(page);
    json["visitedPages"] = std::move(pages);
    if (state.lastPageIndex) json["lastPageIndex"] = *state.lastPageIndex;
    if (state.lastOpenedAt) json["lastOpenedAt"] = dateJSON(*state.lastOpenedAt);
    if (state.markedReadAt) json["markedReadAt"] = dateJSON(*state.markedReadAt);
    if (state.resetAt) json["resetAt"] = dateJSON(*state.resetAt);
    json["updatedAt"] = dateJSON(state.updatedAt);
    json["starred"] = state.starred;
    if (state.starredChangedAt) json["starredChangedAt"] = dateJSON(*state.starredChangedAt);
    return json;
}

DocumentReadingState readingStateFromJSON(const JSON& json, const CodingPath& path) {
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    DocumentReadingState state;
    decodeRecordValue(requiredMember(json, "pageCount", path), state.pageCount, path.child("pageCount"));
    std::vector<std::int64_t> pages;
    decodeRecordValue(requiredMember(json, "visitedPages", path), pages, path.child("visitedPages"));
    state.visitedPages.insert(pages.begin(), pages.end());
    if (const JSON* last = presentMember(json, "lastPageIndex")) {
        std::int64_t index = 0;
        decodeRecordValue(*last, index, path.child("lastPageIndex"));
        state.lastPageIndex = index;
    }
    state.lastOpenedAt = optionalDate(json, "lastOpenedAt", path);
    state.markedReadAt = optionalDate(json, "markedReadAt", path);
    state.resetAt = optionalDate(json, "resetAt", path);
    state.updatedAt = dateFrom(requiredMember(json, "updatedAt", path), path.child("updatedAt"));
    decodeRecordValue(requiredMember(json, "starred", path), state.starred, path.child("starred"));
    state.starredChangedAt = optionalDate(json, "starredChangedAt", path);
    return state;
}

std::string encodeDocumentReadingState(const DocumentReadingState& state) { return readingStateToJSON(state).dump(); }

DocumentReadingState decodeDocumentReadingState(std::string_view json) {
    return readingStateFromJSON(parseRecordJSON(json));
}

}  // namespace quillar
