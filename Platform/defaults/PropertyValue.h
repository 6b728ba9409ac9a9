#pragma once
// A value kept in the user defaults or the cloud key-value store: a boolean, a whole number, a real number, a text,
// bytes, a list or a dictionary of such values.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillar::platform {

struct PropertyValue;
using PropertyList = std::vector<PropertyValue>;
using PropertyDictionary = std::map<std::string, PropertyValue>;
struct PropertyData {
    std::vector<std::uint8_t> bytes;
    bool operator==(const PropertyData&) const = default;
};

struct PropertyValue {
    using Storage = std::variant<bool, std::int64_t, double, std::string, PropertyData, PropertyList, PropertyDictionary>;
    Storage value;

    PropertyValue() : value(false) {}
    PropertyValue(bool v) : value(v) {}
    PropertyValue(int v) : value(std::int64_t(v)) {}
    PropertyValue(long v) : value(std::int64_t(v)) {}
    PropertyValue(long long v) : value(std::int64_t(v)) {}
    PropertyValue(double v) : value(v) {}
    PropertyValue(const char* v) : value(std::string(v)) {}
    PropertyValue(std::string v) : value(std::move(v)) {}
    PropertyValue(PropertyData v) : value(std::move(v)) {}
    PropertyValue(PropertyList v) : value(std::move(v)) {}
    PropertyValue(PropertyDictionary v) : value(std::move(v)) {}
    PropertyValue(const std::vector<std::string>& texts);

    bool isBool() const { return std::holds_alternative<bool>(value); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(value); }
    bool isReal() const { return std::holds_alternative<double>(value); }
    // A number: a whole or real number, or a boolean (booleans are numbers 0 and 1, as the platform stored them).
    bool isNumber() const { return isBool() || isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(value); }
    bool isData() const { return std::holds_alternative<PropertyData>(value); }
    bool isList() const { return std::holds_alternative<PropertyList>(value); }
    bool isDictionary() const { return std::holds_alternative<PropertyDictionary>(value); }

    const std::string* string() const { return std::get_if<std::string>(&value); }
    const PropertyList* list() const { return std::get_if<PropertyList>(&value); }
    const PropertyDictionary* dictionary() const { return std::get_if<PropertyDictionary>(&value); }
    const PropertyData* data() const { return std::get_if<PropertyData>(&value); }
    // The numeric value of a number (booleans as 0 and 1); none for other values.
    std::optional<double> number() const;

    // The platform's boolean reading of a stored value: a number is true when it is not 0; a text is true when,
    // after leading blanks, an optional sign and leading zeros, it starts with Y, y, T, t or a digit 1-9.
    bool boolValue() const;
    // Whole-number reading: numbers truncated toward zero, texts parsed from their leading number, else 0.
    std::int64_t integerValue() const;
    // Real-number reading: numbers as they are, texts parsed from their leading number, else 0.
    double doubleValue() const;
    // A list whose every element is a text; none otherwise.
    std::optional<std::vector<std::string>> stringList() const;

    bool operator==(const PropertyValue& other) const { return value == other.value; }

    // JSON text form (bytes as {"$data": base64}); used by the file-backed stores.
    std::string toJSON() const;
    static std::optional<PropertyValue> fromJSON(const std::string& text);
};

}  // namespace quillar::platform
