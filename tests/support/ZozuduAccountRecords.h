#pragma once
// A signed-in Zozudu account as the account sheet lists it, for the tests that fill the session's accounts.
#include <optional>
#include <string>

#include "Quillar/zozudu/ZozuduAccountRecord.h"

namespace quillar::test {

inline ZozuduAccountRecord accountRecord(std::string id, std::string displayName,
                                         std::optional<std::string> email = std::nullopt) {
    return ZozuduAccountRecord{.id = std::move(id), .displayName = std::move(displayName), .email = std::move(email)};
}

}  // namespace quillar::test
