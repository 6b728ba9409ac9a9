#include "Quillar/zozudu/annotations/ZozuduAnnotationJSON.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Quillar/zozudu/annotations/ZozuduWriteResponse.h"
#include "Quillar/zozudu/transport/ZozuduDecodeFailure.h"

namespace quillar {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int maximumDepth = 32;
constexpr int typeErrorID = 302;  // the decoder's id for a value of the wrong JSON type

[[noreturn]] void wrongType() { throw ZozuduDecodeFailure(typeErrorID, std::nullopt); }

// Parses with a bound on nesting; a syntax error keeps only the parser's id and byte offset.
json parseBounded(std::string_view body) {
    try {
        return json::parse(body, [](int depth, json::parse_event_t, json&) {
            if (depth > maximumDepth) throw ZozuduDecodeFailure(0, std::nullopt);
            return true;
        });
    } catch (const json::parse_error& error) {
        throw ZozuduDecodeFailure(error.id, error.byte);
    } catch (const json::exception& error) {
        throw ZozuduDecodeFailure(error.id, std::nullopt);
    }
}

const json* member(const json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::optional<std::string> optionalText(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) return std::nullopt;
    if (!value->is_string()) wrongType();
    return value->get<std::string>();
}

std::optional<std::int64_t> optionalInteger(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) return std::nullopt;
    if (value->is_number_integer() && !(value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX)) {
        return value->get<std::int64_t>();
    }
    wrongType();
}

std::optional<double> optionalDouble(const json& object, const char* name) {
    const json* value = member(object, name);
    if (!value) return std::nullopt;
    if (!value->is_number()) wrongType();
    return value->get<double>();
}

std::vector<std::vector<double>> numberLists(const json& value) {
    if (!value.is_array()) wrongType();
    std::vector<std::vector<double>> lists;
    for (const auto& entry : value) {
        if (!entry.is_array()) wrongType();
        std::vector<double> numbers;
        for (const auto& number : entry) {
            if (!number.is_number()) wrongType();
            numbers.push_back(number.get<double>());
        }
        lists.push_back(std::move(numbers));
    }
    return lists;
}

ZozuduAnnotationPosition positionFrom(const json& object) {
    if (!object.is_object()) wrongType();
    ZozuduAnnotationPosition position;
    position.pageIndex = optionalInteger(object, "pageIndex").value_or(0);
    if (const json* rects = member(object, "rects")) position.rects = numberLists(*rects);
    if (const json* paths = member(object, "paths")) position.paths = numberLists(*paths);
    position.width = optionalDouble(object, "width");
    position.fontSize = optionalDouble(object, "fontSize");
    position.rotation = optionalDouble(object, "rotation");
    return position;
}

// The position in three tries: a JSON text (Zozudu's form), a nested object, else none.
std::optional<ZozuduAnnotationPosition> lenientPosition(const json* value) {
    if (!value) return std::nullopt;
    if (value->is_string()) {
        if (auto decoded = ZozuduAnnotationPosition::decode(value->get<std::string>())) return decoded;
    }
    try {
        return positionFrom(*value);
    } catch (const ZozuduDecodeFailure&) {
        return std::nullopt;
    }
}

ZozuduAnnotation annotationFrom(const json& object) {
    if (!object.is_object()) wrongType();
    ZozuduAnnotation annotation;
    annotation.key = optionalText(object, "key").value_or("");
    annotation.version = optionalInteger(object, "version").value_or(0);
    if (const json* type = member(object, "annotationType"); type && type->is_string()) {
        annotation.annotationType = ZozuduAnnotation::annotationTypeNamed(type->get<std::string>());
    }
    annotation.annotationText = optionalText(object, "annotationText");
    annotation.annotationComment = optionalText(object, "annotationComment");
    annotation.annotationColor = optionalText(object, "annotationColor");
    annotation.annotationPageLabel = optionalText(object, "annotationPageLabel");
    annotation.annotationPosition = lenientPosition(member(object, "annotationPosition"));
    annotation.annotationSortIndex = optionalText(object, "annotationSortIndex");
    annotation.parentItem = optionalText(object, "parentItem").value_or("");
    annotation.dateAdded = optionalText(object, "dateAdded");
    annotation.dateModified = optionalText(object, "dateModified");
    annotation.md5 = optionalText(object, "md5");
    return annotation;
}

ZozuduAnnotationResponse responseFrom(const json& object) {
    if (!object.is_object()) wrongType();
    ZozuduAnnotationResponse response;
    response.key = optionalText(object, "key");
    response.version = optionalInteger(object, "version");
    const json* data = member(object, "data");
    if (!data) throw ZozuduDecodeFailure(typeErrorID, std::nullopt);
    response.data = annotationFrom(*data);
    if (const json* meta = member(object, "meta")) {
        if (!meta->is_object()) wrongType();
        ZozuduItemMeta decoded;
        if (const json* user = member(*meta, "createdByUser")) {
            if (!user->is_object()) wrongType();
            decoded.createdByUser = ZozuduItemMeta::User{optionalInteger(*user, "id"), optionalText(*user, "username")};
        }
        response.meta = decoded;
    }
    return response;
}

double finite(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("a number that is not finite cannot be written as JSON");
    return value;
}

void putOptional(ordered_json& object, const char* name, const std::optional<std::string>& value) {
    if (value) object[name] = *value;
}

}  // namespace

std::string ZozuduAnnotationPosition::json() const {
    ordered_json object;
    object["pageIndex"] = pageIndex;
    auto lists = [](const std::vector<std::vector<double>>& source) {
        ordered_json array = ordered_json::array();
        for (const auto& list : source) {
            ordered_json numbers = ordered_json::array();
            for (double v : list) numbers.push_back(finite(v));
            array.push_back(std::move(numbers));
        }
        return array;
    };
    if (!rects.empty()) object["rects"] = lists(rects);
    if (paths) object["paths"] = lists(*paths);
    if (width) object["width"] = finite(*width);
    if (fontSize) object["fontSize"] = finite(*fontSize);
    if (rotation) object["rotation"] = finite(*rotation);
    return object.dump();
}

std::optional<ZozuduAnnotationPosition> ZozuduAnnotationPosition::decode(std::string_view text) {
    try {
        return positionFrom(parseBounded(text));
    } catch (const ZozuduDecodeFailure&) {
        return std::nullopt;
    }
}

ZozuduAnnotation decodeZozuduAnnotation(std::string_view body) { return annotationFrom(parseBounded(body)); }

ZozuduAnnotationResponse decodeZozuduAnnotationResponse(std::string_view body) {
    return responseFrom(parseBounded(body));
}

std::vector<ZozuduAnnotationResponse> decodeZozuduAnnotationResponses(std::string_view body) {
    const json rows = parseBounded(body);
    if (!rows.is_array()) wrongType();
    std::vector<ZozuduAnnotationResponse> responses;
    responses.reserve(rows.size());
    for (const auto& row : rows) responses.push_back(responseFrom(row));
    return responses;
}

std::string encodeZozuduAnnotationWrites(const std::vector<ZozuduAnnotationWrite>& writes) {
    ordered_json array = ordered_json::array();
    for (const auto& write : writes) {
        ordered_json object;
        object["itemType"] = write.itemType;
        object["parentItem"] = write.parentItem;
        object["annotationType"] = write.annotationType;
        putOptional(object, "annotationText", write.annotationText);
        putOptional(object, "annotationComment", write.annotationComment);
        putOptional(object, "annotationColor", write.annotationColor);
        putOptional(object, "annotationPageLabel", write.annotationPageLabel);
        object["annotationPosition"] = write.annotationPosition;
        putOptional(object, "annotationSortIndex", write.annotationSortIndex);
        array.push_back(std::move(object));
    }
    return array.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string encodeZozuduAnnotationPatch(const ZozuduAnnotationPatch& patch) {
    ordered_json object = ordered_json::object();
    putOptional(object, "annotationText", patch.annotationText);
    putOptional(object, "annotationComment", patch.annotationComment);
    putOptional(object, "annotationColor", patch.annotationColor);
    putOptional(object, "annotationPageLabel", patch.annotationPageLabel);
    putOptional(object, "annotationPosition", patch.annotationPosition);
    putOptional(object, "annotationSortIndex", patch.annotationSortIndex);
    return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

ZozuduWriteResponse decodeWriteResponse(std::string_view body) {
    const json object = parseBounded(body);
    if (!object.is_object()) wrongType();
    ZozuduWriteResponse response;
    auto keyMap = [](const json& value) {
        if (!value.is_object()) wrongType();
        std::map<std::string, std::string> map;
        for (const auto& [index, entry] : value.items()) map[index] = entry.is_string() ? entry.get<std::string>() : entry.dump();
        return map;
    };
    if (const json* success = member(object, "success")) response.success = keyMap(*success);
    if (const json* successful = member(object, "successful")) response.successful = keyMap(*successful);
    if (const json* failed = member(object, "failed")) {
        if (!failed->is_object()) wrongType();
        std::map<std::string, ZozuduWriteFailure> map;
        for (const auto& [index, entry] : failed->items()) {
            if (!entry.is_object()) wrongType();
            map[index] = ZozuduWriteFailure{optionalInteger(entry, "code").value_or(0),
                                            optionalText(entry, "message").value_or("")};
        }
        response.failed = std::move(map);
    }
    return response;
}

}  // namespace quillar
