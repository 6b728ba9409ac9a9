#include "Quillar/pdf/objects/PDFObject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

const PDFObject* PDFDictionary::lookup(std::string_view key) const {
    for (const auto& entry : entries) {
        if (entry.key == key) return &entry.value;
    }
    return nullptr;
}

void PDFDictionary::set(std::string_view key, PDFObject value) {
    std::erase_if(entries, [&](const PDFDictionaryEntry& entry) { return entry.key == key; });
    entries.push_back({std::string(key), std::move(value)});
}

bool PDFDictionary::hasDuplicateKeys() const {
    std::unordered_set<std::string_view> seen;
    for (const auto& entry : entries) {
        if (!seen.insert(entry.key).second) return true;
    }
    return false;
}

PDFObject PDFObject::boolean(bool value) { return PDFObject(Value(std::in_place_index<0>, value)); }
PDFObject PDFObject::integer(std::int64_t value) { return PDFObject(Value(std::in_place_index<1>, value)); }
PDFObject PDFObject::real(std::string text) {
    if (!isNumberText(text)) throw std::invalid_argument("not a PDF number: " + text);
    return PDFObject(Real{std::move(text)});
}

PDFObject PDFObject::real(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
    char digits[400];
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return PDFObject(Real{std::string(digits, result.ptr)});
}

bool PDFObject::isNumberText(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    int digits = 0;
    int periods = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c != '.' || ++periods > 1) {
            return false;
        }
    }
    return digits > 0;
}
PDFObject PDFObject::name(std::string bytes) { return PDFObject(Name{std::move(bytes)}); }
PDFObject PDFObject::string(std::string bytes) { return PDFObject(String{std::move(bytes)}); }
PDFObject PDFObject::array(Array elements) { return PDFObject(Value(std::in_place_index<5>, std::move(elements))); }
PDFObject PDFObject::dictionary(PDFDictionary dictionary) { return PDFObject(std::move(dictionary)); }
PDFObject PDFObject::reference(std::int64_t number, std::int64_t generation) {
    return PDFObject(PDFReference{number, generation});
}

std::optional<bool> PDFObject::boolValue() const {
    if (auto value = std::get_if<bool>(&value_)) return *value;
    return std::nullopt;
}

std::optional<std::int64_t> PDFObject::intValue() const {
    if (auto value = std::get_if<std::int64_t>(&value_)) return *value;
    return std::nullopt;
}

const std::string* PDFObject::realText() const {
    auto value = std::get_if<Real>(&value_);
    return value ? &value->text : nullptr;
}

const std::string* PDFObject::nameValue() const {
    auto value = std::get_if<Name>(&value_);
    return value ? &value->bytes : nullptr;
}

const std::string* PDFObject::stringBytes() const {
    auto value = std::get_if<String>(&value_);
    return value ? &value->bytes : nullptr;
}

const PDFObject::Array* PDFObject::arrayValue() const { return std::get_if<Array>(&value_); }
const PDFDictionary* PDFObject::dictionaryValue() const { return std::get_if<PDFDictionary>(&value_); }
PDFDictionary* PDFObject::dictionaryValue() { return std::get_if<PDFDictionary>(&value_); }

std::optional<PDFReference> PDFObject::referenceValue() const {
    if (auto value = std::get_if<PDFReference>(&value_)) return *value;
    return std::nullopt;
}

bool PDFObject::isName(std::string_view bytes) const {
    auto value = nameValue();
    return value && *value == bytes;
}

std::string latin1ToUTF8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

namespace {

std::optional<std::string> utf16BigEndianToUTF8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                              static_cast<unsigned char>(bytes[i + 1])));
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i])) {
            if (i + 1 >= units.size() || !isLowSurrogate(units[i + 1])) return std::nullopt;
            ++i;
        } else if (isLowSurrogate(units[i])) {
            return std::nullopt;
        }
    }
    return utf8(units);
}

}  // namespace

std::optional<std::string> PDFObject::textString() const {
    auto bytes = stringBytes();
    if (!bytes) return std::nullopt;
    if (bytes->size() >= 2 && static_cast<unsigned char>((*bytes)[0]) == 0xFE &&
        static_cast<unsigned char>((*bytes)[1]) == 0xFF) {
        return utf16BigEndianToUTF8(std::string_view(*bytes).substr(2));
    }
    return latin1ToUTF8(*bytes);
}

PDFObject pdfTextString(std::string_view text) {
    std::u16string units = utf16(text);
    bool latin1 = std::all_of(units.begin(), units.end(), [](char16_t unit) { return unit <= 0xFF; });
    std::string bytes;
    if (latin1) {
        for (char16_t unit : units) bytes.push_back(static_cast<char>(unit));
    } else {
        bytes = "\xFE\xFF";
        for (char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit >> 8));
            bytes.push_back(static_cast<char>(unit & 0xFF));
        }
    }
    return PDFObject::string(std::move(bytes));
}

}  // namespace quillar
