#pragma once
// The read rules the preference accessors share, over the standard user defaults.
#include <optional>
#include <string>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/records/RawValueEnum.h"

namespace quillar::preference_reads {

inline platform::Defaults& store() { return platform::Defaults::standard(); }

// A stored text; none when absent or not a text.
inline std::optional<std::string> text(const std::string& key) {
    auto value = store().object(key);
    if (!value || !value->string()) return std::nullopt;
    return *value->string();
}

// Absent gives the fallback; any present value is read with the store's boolean conversion.
inline bool presentConverts(const std::string& key, bool fallback) {
    auto value = store().object(key);
    return value ? value->boolValue() : fallback;
}

// Only a stored boolean, or a number that is exactly 0 or 1, counts.
inline bool booleanOnly(const std::string& key, bool fallback) {
    auto value = store().object(key);
    if (!value) return fallback;
    if (value->isBool()) return value->boolValue();
    if (auto number = value->number(); number && (*number == 0 || *number == 1)) return *number == 1;
    return fallback;
}

// Absent gives none; a present value is read with the store's boolean conversion.
inline std::optional<bool> optionalBool(const std::string& key) {
    auto value = store().object(key);
    if (!value) return std::nullopt;
    return value->boolValue();
}

template <RawValueEnum E>
E enumeration(const std::string& key, E fallback) {
    auto stored = text(key);
    if (!stored) return fallback;
    return enumFromRawValue<E>(*stored).value_or(fallback);
}

template <RawValueEnum E>
void setEnumeration(const std::string& key, E value) {
    store().setString(key, std::string(rawValue(value)));
}

}  // namespace quillar::preference_reads
