#pragma once
// A partial update of one library item: only the fields that are present are written.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/zozudu/ZozuduCreatorWrite.h"

namespace quillar {

struct ZozuduItemPatch {
    using Creator = ZozuduCreatorWrite;

    std::optional<std::string> key;
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> deleted;
    std::optional<std::vector<std::string>> collections;  // collection keys
    std::optional<std::string> title;
    std::optional<std::vector<Creator>> creators;
    std::optional<std::string> date;
    std::optional<std::string> note;
    std::optional<std::string> md5;
    std::optional<std::int64_t> mtime;
    std::optional<std::vector<std::string>> tags;  // tag names

    bool operator==(const ZozuduItemPatch&) const = default;
};

}  // namespace quillar
