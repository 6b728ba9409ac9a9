#pragma once
// The JSON form of field records (RecordFields.h); include from .cpp files only.
//
// Keys are the field keys. A plain field is always written (an empty array as []) and required when read: a missing
// key, a null or another JSON type fails. An optional field is written only when it holds a value and reads a missing
// key or a null as absent; an absent array stays absent and an empty one empty. Keys a record does not list are
// ignored. Integers are JSON integers and never pass through a real, so every 64-bit value survives; reals are
// written so that they read back to the same value, and NaN or an infinity refuses to encode (the JSON library would
// write null). Enumerations are their raw strings with no fallback case. Dates are milliseconds since 1970, possibly
// with a fraction. Every failure names the key path that failed.
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>
#include <limits>
#include <string>
#include <string_view>

#include "Quillar/foundation/records/RecordCodingError.h"
#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

using JSON = nlohmann::json;
// Written objects keep the declaration order of their keys.
using OrderedJSON = nlohmann::ordered_json;

// Where a value sits in the document being coded; its text is built only when an error needs it.
class CodingPath {
public:
    CodingPath() = default;
    CodingPath child(std::string_view key) const { return CodingPath(this, key, npos); }
    CodingPath element(std::size_t index) const { return CodingPath(this, {}, index); }
    std::size_t depth() const { return depth_; }
    std::string text() const;

private:
    static constexpr std::size_t npos = std::size_t(-1);
    CodingPath(const CodingPath* parent, std::string_view key, std::size_t index)
        : parent_(parent), key_(key), index_(index), depth_(parent->depth_ + 1) {}
    const CodingPath* parent_ = nullptr;
    std::string_view key_;
    std::size_t index_ = npos;
    std::size_t depth_ = 0;
};

[[noreturn]] void throwCodingError(RecordCodingError::Code code, const CodingPath& path);

// A member that is present and not null, or none.
const JSON* presentMember(const JSON& object, const char* key);
// A member that is present and not null; missingValue at path.key otherwise.
const JSON& requiredMember(const JSON& object, const char* key, const CodingPath& path);

// Deeper than any record nests; stops a crafted document from exhausting the stack.
inline constexpr std::size_t maximumRecordNesting = 512;

// A point written as the array [x, y] instead of the object {"x": x, "y": y}.
struct PointArrayCoding;

// ---- encoding

OrderedJSON encodeRecordValue(const std::string& value, const CodingPath& path);
OrderedJSON encodeRecordValue(bool value, const CodingPath& path);
OrderedJSON encodeRecordValue(std::int64_t value, const CodingPath& path);
OrderedJSON encodeRecordValue(std::uint64_t value, const CodingPath& path);
OrderedJSON encodeRecordValue(double value, const CodingPath& path);
OrderedJSON encodeRecordValue(const Point& value, const CodingPath& path);
OrderedJSON encodeRecordValue(TimePoint value, const CodingPath& path);
template <CodedRawValueEnum E>
OrderedJSON encodeRecordValue(E value, const CodingPath& path);
template <class T>
OrderedJSON encodeRecordValue(const std::vector<T>& value, const CodingPath& path);
template <FieldRecord R>
OrderedJSON encodeRecordValue(const R& record, const CodingPath& path);

struct PointArrayCoding {
    static OrderedJSON encode(const Point& value, const CodingPath& path);
    static void decode(const JSON& json, Point& value, const CodingPath& path);
};

// A date written as a JSON number of seconds since 2001-01-01 00:00:00 UTC, fraction kept (the stores that keep the
// reference-date form of the platform coder).
struct ReferenceDateCoding {
    static OrderedJSON encode(TimePoint value, const CodingPath& path);
    static void decode(const JSON& json, TimePoint& value, const CodingPath& path);
    static double secondsSinceReferenceDate(TimePoint value);
    // None for a value that is not finite or lies outside the clock's range.
    static std::optional<TimePoint> fromSecondsSinceReferenceDate(double seconds);
};

template <class Coding, class T>
OrderedJSON encodeWithCoding(const T& value, const CodingPath& path) {
    if constexpr (std::is_same_v<Coding, DefaultCoding>)
        return encodeRecordValue(value, path);
    else
        return Coding::encode(value, path);
}

template <CodedRawValueEnum E>
OrderedJSON encodeRecordValue(E value, const CodingPath&) {
    return OrderedJSON(std::string(rawValue(value)));
}

template <class T>
OrderedJSON encodeRecordValue(const std::vector<T>& value, const CodingPath& path) {
    OrderedJSON array = OrderedJSON::array();
    for (std::size_t i = 0; i < value.size(); ++i) array.push_back(encodeRecordValue(value[i], path.element(i)));
    return array;
}

template <FieldRecord R>
OrderedJSON encodeRecordValue(const R& record, const CodingPath& path) {
    OrderedJSON object = OrderedJSON::object();
    std::apply(
        [&](const auto&... field) {
            auto encodeField = [&](const auto& f) {
                using Field = std::remove_cvref_t<decltype(f)>;
                using Value = typename Field::value_type;
                const auto& value = record.*(f.member);
                const auto key = std::string(f.key);
                if constexpr (isOptional<Value>) {
                    if (value) object[key] = encodeWithCoding<typename Field::coding>(*value, path.child(f.key));
                } else {
                    object[key] = encodeWithCoding<typename Field::coding>(value, path.child(f.key));
                }
            };
            (encodeField(field), ...);
        },
        recordFields(std::type_identity<R>{}));
    return object;
}

// ---- decoding

void decodeRecordValue(const JSON& json, std::string& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, bool& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, std::int64_t& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, std::uint64_t& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, double& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, Point& value, const CodingPath& path);
void decodeRecordValue(const JSON& json, TimePoint& value, const CodingPath& path);
template <CodedRawValueEnum E>
void decodeRecordValue(const JSON& json, E& value, const CodingPath& path);
template <class T>
void decodeRecordValue(const JSON& json, std::vector<T>& value, const CodingPath& path);
template <FieldRecord R>
void decodeRecordValue(const JSON& json, R& record, const CodingPath& path);

template <class Coding, class T>
void decodeWithCoding(const JSON& json, T& value, const CodingPath& path) {
    if constexpr (std::is_same_v<Coding, DefaultCoding>)
        decodeRecordValue(json, value, path);
    else
        Coding::decode(json, value, path);
}

template <CodedRawValueEnum E>
void decodeRecordValue(const JSON& json, E& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    auto decoded = enumFromRawValue(std::type_identity<E>{}, json.get_ref<const std::string&>());
    if (!decoded) throwCodingError(RecordCodingError::Code::unknownRawValue, path);
    value = *decoded;
}

template <class T>
void decodeRecordValue(const JSON& json, std::vector<T>& value, const CodingPath& path) {
    if (!json.is_array()) throwCodingError(RecordCodingError::Code::wrongType, path);
    if (path.depth() > maximumRecordNesting) throwCodingError(RecordCodingError::Code::nestingTooDeep, path);
    value.clear();
    value.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        T element{};
        decodeRecordValue(json[i], element, path.element(i));
        value.push_back(std::move(element));
    }
}

template <FieldRecord R>
void decodeRecordValue(const JSON& json, R& record, const CodingPath& path) {
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    if (path.depth() > maximumRecordNesting) throwCodingError(RecordCodingError::Code::nestingTooDeep, path);
    std::apply(
        [&](const auto&... field) {
            auto decodeField = [&](const auto& f) {
                using Field = std::remove_cvref_t<decltype(f)>;
                using Value = typename Field::value_type;
                auto& value = record.*(f.member);
                auto found = json.find(f.key);
                bool missing = found == json.end() || found->is_null();
                auto fieldPath = path.child(f.key);
                if constexpr (isOptional<Value>) {
                    if (missing) {
                        value.reset();
                    } else {
                        typename Value::value_type present{};
                        decodeWithCoding<typename Field::coding>(*found, present, fieldPath);
                        value = std::move(present);
                    }
                } else {
                    if (missing) throwCodingError(RecordCodingError::Code::missingValue, fieldPath);
                    decodeWithCoding<typename Field::coding>(*found, value, fieldPath);
                }
            };
            (decodeField(field), ...);
        },
        recordFields(std::type_identity<R>{}));
}

// ---- whole documents

// Compact JSON text (no indentation, keys in declaration order).
template <FieldRecord R>
std::string encodeRecordJSON(const R& record) {
    return encodeRecordValue(record, CodingPath()).dump();
}

JSON parseRecordJSON(std::string_view bytes);

template <FieldRecord R>
R decodeRecordJSON(std::string_view bytes) {
    R record{};
    decodeRecordValue(parseRecordJSON(bytes), record, CodingPath());
    return record;
}

}  // namespace quillar
