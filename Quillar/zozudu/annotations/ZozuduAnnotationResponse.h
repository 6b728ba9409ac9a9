#pragma once
// One annotation item as the API lists it: the item's key and version, its data and who created it.
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/zozudu/annotations/ZozuduAnnotation.h"

namespace quillar {

struct ZozuduItemMeta {
    struct User {
        std::optional<std::int64_t> id;
        std::optional<std::string> username;
        bool operator==(const User&) const = default;
    };
    std::optional<User> createdByUser;
    bool operator==(const ZozuduItemMeta&) const = default;
};

struct ZozuduAnnotationResponse {
    std::optional<std::string> key;
    std::optional<std::int64_t> version;
    ZozuduAnnotation data;
    std::optional<ZozuduItemMeta> meta;

    // meta.createdByUser.id as decimal text; none when any of them is absent (the user name is not used).
    std::optional<std::string> createdByUserID() const;

    bool operator==(const ZozuduAnnotationResponse&) const = default;
};

}  // namespace quillar
