#include "Quillar/annotations/AnnotationSidecarCoder.h"

#include <cmath>

#include "Quillar/annotations/AnnotationSidecarDateCoding.h"
#include "Quillar/foundation/records/JSONSolidusEscaping.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

struct TextAnnotationSidecarCoding {
    static OrderedJSON encode(const TextAnnotation& annotation, const CodingPath& path) {
        return encodeRecordValue(annotation, path);
    }

    static void decode(const JSON& json, TextAnnotation& annotation, const CodingPath& path) {
        auto createdAt = json.is_object() ? json.find("createdAt") : json.end();
        const bool createdAtMissing = json.is_object() && (createdAt == json.end() || createdAt->is_null());
        auto lastModified = json.is_object() ? json.find("lastModified") : json.end();
        if (createdAtMissing && lastModified != json.end() && !lastModified->is_null()) {
            JSON completed = json;
            completed["createdAt"] = *lastModified;
            decodeRecordValue(completed, annotation, path);
            return;
        }
        decodeRecordValue(json, annotation, path);
    }
};

namespace {

// Reals the other devices write without a fraction when they are whole; below 2^53 every such value is exact as an
// integer too, and -0 keeps its sign as a real.
constexpr double largestExactInteger = 9007199254740992.0;

// The same document with the keys of every object in byte order (the ordered form keeps declaration order).
JSON sorted(const OrderedJSON& value) {
    switch (value.type()) {
        case OrderedJSON::value_t::object: {
            JSON object = JSON::object();
            for (const auto& [key, member] : value.items()) object[key] = sorted(member);
            return object;
        }
        case OrderedJSON::value_t::array: {
            JSON array = JSON::array();
            for (const auto& element : value) array.push_back(sorted(element));
            return array;
        }
        case OrderedJSON::value_t::string: return value.get<std::string>();
        case OrderedJSON::value_t::boolean: return value.get<bool>();
        case OrderedJSON::value_t::number_integer: return value.get<std::int64_t>();
        case OrderedJSON::value_t::number_unsigned: return value.get<std::uint64_t>();
        case OrderedJSON::value_t::number_float: {
            const double real = value.get<double>();
            if (std::trunc(real) == real && std::fabs(real) < largestExactInteger && !(real == 0 && std::signbit(real)))
                return std::int64_t(real);
            return real;
        }
        default: return nullptr;
    }
}

template <class T>
void decodeListIfPresent(const JSON& object, const char* key, std::vector<T>& list, const CodingPath& path) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        list.clear();
        return;
    }
    decodeRecordValue(*found, list, path.child(key));
}

const JSON& required(const JSON& object, const char* key, const CodingPath& path) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null())
        throwCodingError(RecordCodingError::Code::missingValue, path.child(key));
    return *found;
}

}  // namespace

std::string AnnotationSidecarCoder::encode(const AnnotationDocumentFile& file) {
    const CodingPath path;
    OrderedJSON object = OrderedJSON::object();
    object["schemaVersion"] = encodeRecordValue(file.schemaVersion, path.child("schemaVersion"));
    object["fileId"] = encodeRecordValue(file.fileId, path.child("fileId"));
    object["updatedAt"] = AnnotationSidecarDateCoding::encode(file.updatedAt, path.child("updatedAt"));
    OrderedJSON annotations = OrderedJSON::array();
    for (std::size_t i = 0; i < file.annotations.size(); ++i)
        annotations.push_back(
            TextAnnotationSidecarCoding::encode(file.annotations[i], path.child("annotations").element(i)));
    object["annotations"] = std::move(annotations);
    object["changeLog"] = encodeRecordValue(file.changeLog, path.child("changeLog"));
    object["suppressedRemoteAnnotationIDs"] =
        encodeRecordValue(file.suppressedRemoteAnnotationIDs, path.child("suppressedRemoteAnnotationIDs"));
    if (!file.supersededEmbeddedMarks.empty())
        object["supersededEmbeddedMarks"] =
            encodeRecordValue(file.supersededEmbeddedMarks, path.child("supersededEmbeddedMarks"));

    // A text cut inside a character (a quote cut at a UTF-16 offset) is written with U+FFFD rather than refused.
    std::string text = sorted(object).dump(-1, ' ', false, JSON::error_handler_t::replace);
    return escapingSolidus(text);
}

AnnotationDocumentFile AnnotationSidecarCoder::decode(std::string_view bytes) {
    const JSON json = parseRecordJSON(bytes);
    const CodingPath path;
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    AnnotationDocumentFile file;
    if (auto version = json.find("schemaVersion"); version != json.end() && !version->is_null())
        decodeRecordValue(*version, file.schemaVersion, path.child("schemaVersion"));
    else
        file.schemaVersion = AnnotationDocumentFile::currentSchemaVersion;
    decodeRecordValue(required(json, "fileId", path), file.fileId, path.child("fileId"));
    AnnotationSidecarDateCoding::decode(required(json, "updatedAt", path), file.updatedAt, path.child("updatedAt"));
    const JSON& annotations = required(json, "annotations", path);
    const CodingPath annotationsPath = path.child("annotations");
    if (!annotations.is_array()) throwCodingError(RecordCodingError::Code::wrongType, annotationsPath);
    file.annotations.resize(annotations.size());
    for (std::size_t i = 0; i < annotations.size(); ++i)
        TextAnnotationSidecarCoding::decode(annotations[i], file.annotations[i], annotationsPath.element(i));
    decodeListIfPresent(json, "changeLog", file.changeLog, path);
    decodeListIfPresent(json, "suppressedRemoteAnnotationIDs", file.suppressedRemoteAnnotationIDs, path);
    decodeListIfPresent(json, "supersededEmbeddedMarks", file.supersededEmbeddedMarks, path);
    return file;
}

}  // namespace quillar
