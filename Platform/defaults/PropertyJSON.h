#pragma once
// JSON form of property values, shared by the file-backed stores (only .cpp files include nlohmann).
#include <nlohmann/json.hpp>
#include <optional>

#include "Platform/defaults/PropertyValue.h"

namespace quillar::platform {

nlohmann::json propertyToJSON(const PropertyValue& value);
// None for JSON null or a value that has no property form.
std::optional<PropertyValue> propertyFromJSON(const nlohmann::json& json);

nlohmann::json dictionaryToJSON(const PropertyDictionary& dictionary);
PropertyDictionary dictionaryFromJSON(const nlohmann::json& object);

}  // namespace quillar::platform
