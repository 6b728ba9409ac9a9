#pragma once
// The key naming one Zozudu library of one account in the library index's annotation cache.
#include <optional>
#include <string>

namespace quillar {

// The account id (empty when there is none), "|", then "group:" and the group id, or "personal" without a group.
std::string zozuduLibraryKey(const std::string& accountID, const std::optional<std::string>& groupID);

}  // namespace quillar
