#include "Quillar/zozudu/ZozuduLibraryKey.h"

namespace quillar {

std::string zozuduLibraryKey(const std::string& accountID, const std::optional<std::string>& groupID) {
    return accountID + "|" + (groupID ? "group:" + *groupID : std::string("personal"));
}

}  // namespace quillar
