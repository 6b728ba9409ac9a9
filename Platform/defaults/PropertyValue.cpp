#include "Platform/defaults/PropertyValue.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "Platform/defaults/PropertyJSON.h"

namespace quillar::platform {

PropertyValue::PropertyValue(const std::vector<std::string>& texts) {
    PropertyList list;
    list.reserve(texts.size());
    for (const auto& t : texts) list.emplace_back(t);
    value = std::move(list);
}

std::optional<double> PropertyValue::number() const {
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
    if (auto i = std::get_if<std::int64_t>(&value)) return double(*i);
    if (auto d = std::get_if<double>(&value)) return *d;
    return std::nullopt;
}

bool PropertyValue::boolValue() const {
    if (auto n = number()) return *n != 0;
    if (auto s = string()) {
        std::size_t i = 0;
        while (i < s->size() && ((*s)[i] == ' ' || (*s)[i] == '\t' || (*s)[i] == '\n' || (*s)[i] == '\r')) ++i;
        if (i < s->size() && ((*s)[i] == '+' || (*s)[i] == '-')) ++i;
        while (i < s->size() && (*s)[i] == '0') ++i;
        if (i >= s->size()) return false;
        char c = (*s)[i];
        return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
    }
    return false;
}

std::int64_t PropertyValue::integerValue() const {
    if (auto i = std::get_if<std::int64_t>(&value)) return *i;
    if (auto n = number()) {
        if (!std::isfinite(*n)) return 0;
        if (*n >= 9.2e18) return INT64_MAX;
        if (*n <= -9.2e18) return INT64_MIN;
        return std::int64_t(*n);
    }
    if (auto s = string()) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double PropertyValue::doubleValue() const {
    if (auto n = number()) return *n;
    if (auto s = string()) return std::strtod(s->c_str(), nullptr);
    return 0;
}

std::optional<std::vector<std::string>> PropertyValue::stringList() const {
    auto l = list();
    if (!l) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(l->size());
    for (const auto& v : *l) {
        auto s = v.string();
        if (!s) return std::nullopt;
        out.push_back(*s);
    }
    return out;
}

std::string PropertyValue::toJSON() const { return propertyToJSON(*this).dump(); }

std::optional<PropertyValue> PropertyValue::fromJSON(const std::string& text) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return propertyFromJSON(j);
}

}  // namespace quillar::platform
