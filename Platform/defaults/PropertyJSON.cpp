#include "Platform/defaults/PropertyJSON.h"

#include <cmath>
#include <cstring>

namespace quillar::platform {

namespace {

const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encodeBase64(const std::vector<std::uint8_t>& in) {
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8) | in[i + 2];
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    if (i + 1 == in.size()) {
        unsigned v = in[i] << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == in.size()) {
        unsigned v = (in[i] << 16) | (in[i + 1] << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decodeBase64(const std::string& in) {
    std::vector<std::uint8_t> out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=') break;
        const char* p = std::strchr(kBase64, c);
        if (!p || !*p) return std::nullopt;
        buffer = (buffer << 6) | unsigned(p - kBase64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(std::uint8_t((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

}  // namespace

nlohmann::json propertyToJSON(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, PropertyData>) {
                return nlohmann::json{{"$data", encodeBase64(v.bytes)}};
            } else if constexpr (std::is_same_v<T, PropertyList>) {
                auto a = nlohmann::json::array();
                for (const auto& e : v) a.push_back(propertyToJSON(e));
                return a;
            } else if constexpr (std::is_same_v<T, PropertyDictionary>) {
                return dictionaryToJSON(v);
            } else if constexpr (std::is_same_v<T, double>) {
                // JSON has no NaN or infinity; such a value is stored as 0 rather than as null.
                return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(0.0);
            } else {
                return nlohmann::json(v);
            }
        },
        value.value);
}

std::optional<PropertyValue> propertyFromJSON(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return PropertyValue(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return PropertyValue(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            if (u > std::uint64_t(INT64_MAX)) return PropertyValue(double(u));
            return PropertyValue(std::int64_t(u));
        }
        case nlohmann::json::value_t::number_float: return PropertyValue(j.get<double>());
        case nlohmann::json::value_t::string: return PropertyValue(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            PropertyList list;
            for (const auto& e : j)
                if (auto v = propertyFromJSON(e)) list.push_back(std::move(*v));
            return PropertyValue(std::move(list));
        }
        case nlohmann::json::value_t::object: {
            if (j.size() == 1 && j.contains("$data") && j["$data"].is_string()) {
                if (auto bytes = decodeBase64(j["$data"].get<std::string>())) return PropertyValue(PropertyData{*bytes});
                return std::nullopt;
            }
            return PropertyValue(dictionaryFromJSON(j));
        }
        default: return std::nullopt;
    }
}

nlohmann::json dictionaryToJSON(const PropertyDictionary& dictionary) {
    auto o = nlohmann::json::object();
    for (const auto& [k, v] : dictionary) o[k] = propertyToJSON(v);
    return o;
}

PropertyDictionary dictionaryFromJSON(const nlohmann::json& object) {
    PropertyDictionary d;
    if (!object.is_object()) return d;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (auto v = propertyFromJSON(it.value())) d.emplace(it.key(), std::move(*v));
    return d;
}

}  // namespace quillar::platform
