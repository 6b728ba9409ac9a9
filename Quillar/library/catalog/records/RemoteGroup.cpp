#include "Quillar/library/catalog/records/RemoteGroup.h"

#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// The catalogue key of a role's label; none for a role without its own label.
const char* roleLabelKey(const std::string& normalizedRole) {
    if (normalizedRole == "owner") return "library.role.owner";
    if (normalizedRole == "admin") return "library.role.admin";
    if (normalizedRole == "member") return "library.role.member";
    return nullptr;
}

const char* accessLabelKey(const std::string& lowercasedLevel) {
    if (lowercasedLevel == "private") return "library.access.private";
    if (lowercasedLevel == "invite_only" || lowercasedLevel == "invite-only") return "library.access.invite_only";
    return nullptr;
}

}  // namespace

std::string RemoteGroup::normalizedRole() const {
    std::string lowered = lowercased(role.value_or(""));
    return lowered == "normal" ? "member" : lowered;
}

std::string RemoteGroup::roleLabel() const {
    std::string normalized = normalizedRole();
    if (const char* key = roleLabelKey(normalized)) return L10nCatalog::localizedText(key);
    if (!normalized.empty()) return *role;
    return L10nCatalog::localizedText("library.role.unknown");
}

std::optional<std::string> RemoteGroup::accessLabel() const {
    std::string lowered = lowercased(accessLevel.value_or(""));
    if (const char* key = accessLabelKey(lowered)) return L10nCatalog::localizedText(key);
    if (!lowered.empty()) return *accessLevel;
    return std::nullopt;
}

std::string RemoteGroup::subtitle() const {
    auto access = accessLabel();
    return access ? roleLabel() + " \u00B7 " + *access : roleLabel();
}

QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteGroup)

std::string encodeRemoteGroup(const RemoteGroup& group) { return encodeRecordJSON(group); }

RemoteGroup decodeRemoteGroup(std::string_view json) { return decodeRecordJSON<RemoteGroup>(json); }

}  // namespace quillar
