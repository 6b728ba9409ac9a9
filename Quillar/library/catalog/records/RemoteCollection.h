#pragma once
// One collection of the library, in the personal library or a group's.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct RemoteCollection {
    std::string id;
    std::string name;
    std::optional<std::string> parentID;  // none for a top-level collection
    std::optional<std::string> groupID;   // none in the personal library
};

bool operator==(const RemoteCollection& a, const RemoteCollection& b);
std::size_t hashValue(const RemoteCollection& collection);

// JSON keys are the field names; `id` and `name` are required. Throws RecordCodingError.
std::string encodeRemoteCollection(const RemoteCollection& collection);
RemoteCollection decodeRemoteCollection(std::string_view json);

constexpr auto recordFields(std::type_identity<RemoteCollection>) {
    using R = RemoteCollection;
    return std::tuple{recordField("id", &R::id), recordField("name", &R::name),
                      recordField("parentID", &R::parentID), recordField("groupID", &R::groupID)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::RemoteCollection)
