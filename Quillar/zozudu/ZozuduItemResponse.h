#pragma once
// One row of a Zozudu items answer: the item's key and version beside its data.
#include <cstdint>
#include <string>

#include "Quillar/zozudu/ZozuduItem.h"

namespace quillar {

struct ZozuduItemResponse {
    std::string key;
    std::int64_t version = 0;
    ZozuduItem data;

    bool operator==(const ZozuduItemResponse&) const = default;
};

}  // namespace quillar
