#pragma once
// Enumerations persisted by a text raw value. An enumeration opts in by specialising EnumRawValues with the raw
// values of its cases in declaration order; it then gets rawValue, enumFromRawValue (exact, case-sensitive) and
// allCases.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

template <typename E>
struct EnumRawValues;

template <typename E>
concept RawValueEnum = std::is_enum_v<E> && requires { EnumRawValues<E>::values.size(); };

template <RawValueEnum E>
std::string rawValue(E value) {
    return std::string(EnumRawValues<E>::values[static_cast<std::size_t>(value)]);
}

template <RawValueEnum E>
constexpr std::optional<E> enumFromRawValue(std::string_view raw) {
    const auto& values = EnumRawValues<E>::values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

template <RawValueEnum E>
constexpr auto allCases() {
    std::array<E, EnumRawValues<E>::values.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i) cases[i] = static_cast<E>(i);
    return cases;
}

}  // namespace quillar
