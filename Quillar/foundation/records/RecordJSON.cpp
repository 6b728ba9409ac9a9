#include "Quillar/foundation/records/RecordJSON.h"

#include <vector>

namespace quillar {

std::string CodingPath::text() const {
    std::vector<const CodingPath*> chain;
    for (const CodingPath* p = this; p && p->parent_; p = p->parent_) chain.push_back(p);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const CodingPath& step = **it;
        if (step.index_ != npos) {
            out += "[" + std::to_string(step.index_) + "]";
        } else {
            if (!out.empty()) out += ".";
            out += step.key_;
        }
    }
    return out;
}

void throwCodingError(RecordCodingError::Code code, const CodingPath& path) {
    throw RecordCodingError(code, path.text());
}

const JSON* presentMember(const JSON& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

const JSON& requiredMember(const JSON& object, const char* key, const CodingPath& path) {
    const JSON* value = presentMember(object, key);
    if (!value) throwCodingError(RecordCodingError::Code::missingValue, path.child(key));
    return *value;
}

namespace {

// Dates are kept in nanoseconds; beyond this many milliseconds they would not fit.
constexpr double largestDateMilliseconds = 9.2e15;

double finiteOrThrow(double value, const CodingPath& path) {
    if (!std::isfinite(value)) throwCodingError(RecordCodingError::Code::nonFiniteNumber, path);
    return value;
}

}  // namespace

OrderedJSON encodeRecordValue(const std::string& value, const CodingPath&) { return OrderedJSON(value); }
OrderedJSON encodeRecordValue(bool value, const CodingPath&) { return OrderedJSON(value); }
OrderedJSON encodeRecordValue(std::int64_t value, const CodingPath&) { return OrderedJSON(value); }
OrderedJSON encodeRecordValue(std::uint64_t value, const CodingPath&) { return OrderedJSON(value); }
OrderedJSON encodeRecordValue(double value, const CodingPath& path) { return OrderedJSON(finiteOrThrow(value, path)); }

OrderedJSON encodeRecordValue(const Point& value, const CodingPath& path) {
    OrderedJSON object = OrderedJSON::object();
    object["x"] = finiteOrThrow(value.x, path.child("x"));
    object["y"] = finiteOrThrow(value.y, path.child("y"));
    return object;
}

OrderedJSON encodeRecordValue(TimePoint value, const CodingPath& path) {
    return OrderedJSON(finiteOrThrow(millisecondsSince1970(value), path));
}

OrderedJSON PointArrayCoding::encode(const Point& value, const CodingPath& path) {
    return OrderedJSON::array({finiteOrThrow(value.x, path.element(0)), finiteOrThrow(value.y, path.element(1))});
}

void PointArrayCoding::decode(const JSON& json, Point& value, const CodingPath& path) {
    if (!json.is_array() || json.size() != 2) throwCodingError(RecordCodingError::Code::wrongType, path);
    decodeRecordValue(json[0], value.x, path.element(0));
    decodeRecordValue(json[1], value.y, path.element(1));
}

namespace {
// 2001-01-01T00:00:00Z in seconds since 1970.
constexpr double referenceDateOffset = 978307200.0;
}  // namespace

double ReferenceDateCoding::secondsSinceReferenceDate(TimePoint value) {
    return std::chrono::duration<double>(value.time_since_epoch()).count() - referenceDateOffset;
}

std::optional<TimePoint> ReferenceDateCoding::fromSecondsSinceReferenceDate(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double since1970 = seconds + referenceDateOffset;
    using Ticks = Duration::rep;
    const double ticks = since1970 * double(Duration::period::den) / double(Duration::period::num);
    // Kept well inside the tick range so the conversion below cannot overflow.
    if (!(std::fabs(ticks) < 0.5 * double(std::numeric_limits<Ticks>::max()))) return std::nullopt;
    return TimePoint(Duration(static_cast<Ticks>(std::llround(ticks))));
}

OrderedJSON ReferenceDateCoding::encode(TimePoint value, const CodingPath&) {
    return OrderedJSON(secondsSinceReferenceDate(value));
}

void ReferenceDateCoding::decode(const JSON& json, TimePoint& value, const CodingPath& path) {
    if (!json.is_number()) throwCodingError(RecordCodingError::Code::wrongType, path);
    auto date = fromSecondsSinceReferenceDate(json.get<double>());
    if (!date) throwCodingError(RecordCodingError::Code::numberOutOfRange, path);
    value = *date;
}

void decodeRecordValue(const JSON& json, std::string& value, const CodingPath& path) {
    if (!json.is_string()) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = json.get_ref<const std::string&>();
}

void decodeRecordValue(const JSON& json, bool& value, const CodingPath& path) {
    if (!json.is_boolean()) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = json.get<bool>();
}

void decodeRecordValue(const JSON& json, std::int64_t& value, const CodingPath& path) {
    if (json.is_number_unsigned()) {
        auto unsignedValue = json.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            throwCodingError(RecordCodingError::Code::numberOutOfRange, path);
        value = std::int64_t(unsignedValue);
        return;
    }
    if (!json.is_number_integer()) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = json.get<std::int64_t>();
}

void decodeRecordValue(const JSON& json, std::uint64_t& value, const CodingPath& path) {
    if (json.is_number_unsigned()) {
        value = json.get<std::uint64_t>();
        return;
    }
    if (!json.is_number_integer()) throwCodingError(RecordCodingError::Code::wrongType, path);
    throwCodingError(RecordCodingError::Code::numberOutOfRange, path);  // a negative integer
}

void decodeRecordValue(const JSON& json, double& value, const CodingPath& path) {
    if (!json.is_number()) throwCodingError(RecordCodingError::Code::wrongType, path);
    value = json.get<double>();
}

void decodeRecordValue(const JSON& json, Point& value, const CodingPath& path) {
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    for (auto [key, coordinate] : {std::pair{"x", &value.x}, std::pair{"y", &value.y}}) {
        auto found = json.find(key);
        if (found == json.end() || found->is_null())
            throwCodingError(RecordCodingError::Code::missingValue, path.child(key));
        decodeRecordValue(*found, *coordinate, path.child(key));
    }
}

void decodeRecordValue(const JSON& json, TimePoint& value, const CodingPath& path) {
    double milliseconds = 0;
    decodeRecordValue(json, milliseconds, path);
    if (!(std::fabs(milliseconds) <= largestDateMilliseconds))
        throwCodingError(RecordCodingError::Code::numberOutOfRange, path);
    value = timePointFromMilliseconds(milliseconds);
}

JSON parseRecordJSON(std::string_view bytes) {
    JSON json = JSON::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) throw RecordCodingError(RecordCodingError::Code::malformedJSON, {});
    return json;
}

}  // namespace quillar
