#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"

#include <cmath>

namespace quillar {

namespace {

// A plain JSON keeps its object keys in a std::map, so its dump lists them in byte order.
template <class Source>
JSON sortedCopy(const Source& value, const CodingPath& path) {
    if (path.depth() > maximumRecordNesting) throwCodingError(RecordCodingError::Code::nestingTooDeep, path);
    switch (value.type()) {
        case Source::value_t::object: {
            JSON object = JSON::object();
            for (const auto& [key, element] : value.items()) object[key] = sortedCopy(element, path.child(key));
            return object;
        }
        case Source::value_t::array: {
            JSON array = JSON::array();
            for (std::size_t i = 0; i < value.size(); ++i) array.push_back(sortedCopy(value[i], path.element(i)));
            return array;
        }
        case Source::value_t::string: return value.template get_ref<const std::string&>();
        case Source::value_t::boolean: return value.template get<bool>();
        case Source::value_t::number_integer: return value.template get<std::int64_t>();
        case Source::value_t::number_unsigned: return value.template get<std::uint64_t>();
        case Source::value_t::number_float: {
            double number = value.template get<double>();
            if (!std::isfinite(number)) throwCodingError(RecordCodingError::Code::nonFiniteNumber, path);
            return number;
        }
        default: return nullptr;
    }
}

std::string dumped(const JSON& value) { return value.dump(-1, ' ', false, JSON::error_handler_t::replace); }

}  // namespace

std::string SortedKeysJSONEncoder::encode(const OrderedJSON& value) const {
    return dumped(sortedCopy(value, CodingPath()));
}

std::string SortedKeysJSONEncoder::encode(const JSON& value) const { return dumped(sortedCopy(value, CodingPath())); }

}  // namespace quillar
