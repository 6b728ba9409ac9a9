#pragma once
// A record lists its fields once, in declaration order, with their JSON keys:
//
//     constexpr auto recordFields(std::type_identity<Thing>) {
//         return std::tuple{recordField("id", &Thing::id), recordField("size", &Thing::size)};
//     }
//
// Equality and hashing below, and the JSON form (RecordJSON.h), follow from that list, so the three always agree
// with the declaration. Texts compare by canonical equivalence (a precomposed letter equals the letter with a
// combining mark) and hash alike; reals compare by value (-0 equals +0, NaN equals nothing); an optional contributes
// its presence, an array its count. Enumerations that have raw strings (`rawValue(e)` and
// `enumFromRawValue(std::type_identity<E>, text)`) hash and code as those strings.
#include <bit>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/records/Hasher.h"

namespace quillar {

// The JSON coding of a field's value; a field may name another (see RecordJSON.h).
struct DefaultCoding {};

template <class Record, class Value, class Coding = DefaultCoding>
struct RecordField {
    using record_type = Record;
    using value_type = Value;
    using coding = Coding;
    std::string_view key;
    Value Record::*member;
};

template <class Coding = DefaultCoding, class Record, class Value>
constexpr RecordField<Record, Value, Coding> recordField(std::string_view key, Value Record::*member) {
    return {key, member};
}

template <class R>
concept FieldRecord = requires { recordFields(std::type_identity<R>{}); };

// An enumeration coded in records by its raw value: found by argument-dependent lookup of rawValue(e) and
// enumFromRawValue(std::type_identity<E>, text) beside the enumeration. (RawValueEnum.h's table-based enumerations
// are a separate opt-in; a file may include both.)
template <class E>
concept CodedRawValueEnum = std::is_enum_v<E> && requires(E e) {
    { rawValue(e) } -> std::convertible_to<std::string_view>;
    { enumFromRawValue(std::type_identity<E>{}, std::string_view{}) } -> std::same_as<std::optional<E>>;
};

template <class T>
inline constexpr bool isOptional = false;
template <class T>
inline constexpr bool isOptional<std::optional<T>> = true;

bool isASCII(std::string_view text);
// Equal under Unicode canonical equivalence.
bool canonicallyEqual(std::string_view a, std::string_view b);
// The composed form of a text, the same for canonically equivalent texts.
std::string canonicalForm(std::string_view text);

// ---- equality

bool recordValueEqual(const std::string& a, const std::string& b);
template <class T>
bool recordValueEqual(const std::optional<T>& a, const std::optional<T>& b);
template <class T>
bool recordValueEqual(const std::vector<T>& a, const std::vector<T>& b);
template <class T>
bool recordValueEqual(const T& a, const T& b);

inline bool recordValueEqual(const std::string& a, const std::string& b) { return canonicallyEqual(a, b); }

template <class T>
bool recordValueEqual(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || recordValueEqual(*a, *b);
}

template <class T>
bool recordValueEqual(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!recordValueEqual(a[i], b[i])) return false;
    return true;
}

// Reals, integers, enumerations, points, dates and records with their own ==.
template <class T>
bool recordValueEqual(const T& a, const T& b) {
    return a == b;
}

// Field by field in declaration order, stopping at the first difference.
template <FieldRecord R>
bool recordsEqual(const R& a, const R& b) {
    return std::apply([&](const auto&... f) { return (recordValueEqual(a.*(f.member), b.*(f.member)) && ...); },
                      recordFields(std::type_identity<R>{}));
}

// ---- hashing

void hashRecordValue(Hasher& hasher, const std::string& value);
void hashRecordValue(Hasher& hasher, double value);
void hashRecordValue(Hasher& hasher, bool value);
void hashRecordValue(Hasher& hasher, const Point& value);
void hashRecordValue(Hasher& hasher, TimePoint value);
template <std::integral T>
void hashRecordValue(Hasher& hasher, T value);
template <CodedRawValueEnum E>
void hashRecordValue(Hasher& hasher, E value);
template <class T>
void hashRecordValue(Hasher& hasher, const std::optional<T>& value);
template <class T>
void hashRecordValue(Hasher& hasher, const std::vector<T>& value);
template <FieldRecord R>
void hashRecordValue(Hasher& hasher, const R& record);

inline void hashRecordValue(Hasher& hasher, const std::string& value) { hasher.combine(canonicalForm(value)); }
inline void hashRecordValue(Hasher& hasher, double value) {
    hasher.combine(std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value));
}
inline void hashRecordValue(Hasher& hasher, bool value) { hasher.combine(std::uint64_t(value ? 1 : 0)); }
inline void hashRecordValue(Hasher& hasher, const Point& value) {
    hashRecordValue(hasher, value.x);
    hashRecordValue(hasher, value.y);
}
inline void hashRecordValue(Hasher& hasher, TimePoint value) {
    hasher.combine(std::uint64_t(value.time_since_epoch().count()));
}

template <std::integral T>
void hashRecordValue(Hasher& hasher, T value) {
    hasher.combine(std::uint64_t(value));
}

template <CodedRawValueEnum E>
void hashRecordValue(Hasher& hasher, E value) {
    hasher.combine(std::string_view(rawValue(value)));
}

template <class T>
void hashRecordValue(Hasher& hasher, const std::optional<T>& value) {
    hasher.combine(std::uint64_t(value ? 1 : 0));
    if (value) hashRecordValue(hasher, *value);
}

template <class T>
void hashRecordValue(Hasher& hasher, const std::vector<T>& value) {
    hasher.combine(std::uint64_t(value.size()));
    for (const auto& element : value) hashRecordValue(hasher, element);
}

template <FieldRecord R>
void hashRecordValue(Hasher& hasher, const R& record) {
    std::apply([&](const auto&... f) { (hashRecordValue(hasher, record.*(f.member)), ...); },
               recordFields(std::type_identity<R>{}));
}

template <FieldRecord R>
std::size_t recordHash(const R& record) {
    Hasher hasher;
    hashRecordValue(hasher, record);
    return hasher.finalize();
}

}  // namespace quillar

// std::hash for a record that declares `std::size_t hashValue(const Type&)` next to it.
#define QUILLAR_RECORD_STD_HASH(Type)                                                   \
    template <>                                                                         \
    struct std::hash<Type> {                                                            \
        std::size_t operator()(const Type& value) const { return hashValue(value); }   \
    };

// Defines the == and hashValue that a record declares, from its field list (inside namespace quillar).
#define QUILLAR_RECORD_EQUALITY_AND_HASH(Type)                                   \
    bool operator==(const Type& a, const Type& b) { return recordsEqual(a, b); } \
    std::size_t hashValue(const Type& value) { return recordHash(value); }
