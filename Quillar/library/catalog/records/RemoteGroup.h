#pragma once
// One group library the user belongs to, with the texts the sidebar shows for the user's role and the group's
// access level.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct RemoteGroup {
    std::string id;
    std::string name;
    std::optional<std::string> accessLevel;  // free text; "private" and "invite_only" have labels
    std::optional<std::string> role;         // free text; "owner", "admin", "member" ("normal") have labels

    // The role lower-cased, with "normal" read as "member"; "" without a role.
    std::string normalizedRole() const;
    // The label of a known role, else the role exactly as stored, else the "unknown" text.
    std::string roleLabel() const;
    // The label of a known access level, else the level exactly as stored; none without one.
    std::optional<std::string> accessLabel() const;
    // The role label, then " · " and the access label when there is one.
    std::string subtitle() const;
};

bool operator==(const RemoteGroup& a, const RemoteGroup& b);
std::size_t hashValue(const RemoteGroup& group);

// JSON keys are the field names; `id` and `name` are required. Throws RecordCodingError.
std::string encodeRemoteGroup(const RemoteGroup& group);
RemoteGroup decodeRemoteGroup(std::string_view json);

constexpr auto recordFields(std::type_identity<RemoteGroup>) {
    using R = RemoteGroup;
    return std::tuple{recordField("id", &R::id), recordField("name", &R::name),
                      recordField("accessLevel", &R::accessLevel), recordField("role", &R::role)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::RemoteGroup)
