#include "Quillar/ink/storage/InkHistoryEntry.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/foundation/records/UUID.h"
#include "Quillar/ink/storage/InkHistoryEntryJSON.h"

namespace quillar {

constexpr auto recordFields(std::type_identity<InkHistoryEntry>) {
    using R = InkHistoryEntry;
    return std::tuple{recordField("id", &R::id), recordField<ISO8601DateCoding>("at", &R::at),
                      recordField("action", &R::action), recordField("pageIndex", &R::pageIndex),
                      recordField("actorLabel", &R::actorLabel)};
}

QUILLAR_RECORD_EQUALITY_AND_HASH(InkHistoryEntry)

InkHistoryEntry InkHistoryEntry::make(TimePoint at, InkHistoryAction action, std::int64_t pageIndex,
                                      std::string actorLabel) {
    std::string id = makeUUIDString();
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return {.id = std::move(id), .at = at, .action = action, .pageIndex = pageIndex,
            .actorLabel = std::move(actorLabel)};
}

OrderedJSON inkHistoryEntryToJSON(const InkHistoryEntry& entry, const CodingPath& path) {
    return encodeRecordValue(entry, path);
}

InkHistoryEntry inkHistoryEntryFromJSON(const JSON& json, const CodingPath& path) {
    InkHistoryEntry entry;
    decodeRecordValue(json, entry, path);
    return entry;
}

}  // namespace quillar
