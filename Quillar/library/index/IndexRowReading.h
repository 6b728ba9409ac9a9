#pragma once
// Reading values out of the index's result rows, shared by the index's query files.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Quillar/library/index/LibraryIndexDatabase.h"

namespace quillar::indexrows {

// A limit as SQLite's LIMIT takes it: a size beyond int64 becomes the largest int64.
inline std::int64_t boundLimit(std::size_t limit) {
    return std::int64_t(std::min<std::size_t>(limit, std::size_t(std::numeric_limits<std::int64_t>::max())));
}

// The column's text, or none when it holds anything else (NULL included).
inline std::optional<std::string> optionalText(const LibraryIndexDatabase::Row& row, std::string_view column) {
    if (const auto* text = std::get_if<std::string>(&row[column])) return *text;
    return std::nullopt;
}

// The "page" column as an integer; a real in range is truncated, anything else reads as page 1.
inline std::int64_t pageOf(const LibraryIndexDatabase::Row& row) {
    const LibraryIndexDatabase::Value& value = row["page"];
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
    if (const auto* real = std::get_if<double>(&value))
        if (*real > -9.2e18 && *real < 9.2e18) return std::int64_t(*real);
    return 1;
}

}  // namespace quillar::indexrows
