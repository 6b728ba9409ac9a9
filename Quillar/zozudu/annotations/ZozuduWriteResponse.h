#pragma once
// Zozudu's report on a write of several objects, by the index of each posted object (as text).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

struct ZozuduWriteFailure {
    std::int64_t code = 0;
    std::string message;
    bool operator==(const ZozuduWriteFailure&) const = default;
};

struct ZozuduWriteResponse {
    std::optional<std::map<std::string, std::string>> success;  // index → new item key
    std::optional<std::map<std::string, ZozuduWriteFailure>> failed;
    std::optional<std::map<std::string, std::string>> successful;  // index → the written object's JSON text
};

// Throws ZozuduDecodeFailure.
ZozuduWriteResponse decodeWriteResponse(std::string_view body);

}  // namespace quillar
