#include "Quillar/ink/placement/BlockInkIdentityJSON.h"
#include "Quillar/ink/reading/ReadingInkBasisJSON.h"

namespace quillar {

namespace {

using Basis = ReadingInkBasis;

// ---- writing

template <class T>
OrderedJSON encoded(const T& value, const CodingPath& path) {
    return encodeRecordValue(value, path);
}

OrderedJSON encoded(const BlockInkIdentity& identity, const CodingPath& path) {
    return blockInkIdentityToJSON(identity, path);
}

OrderedJSON encoded(const std::vector<std::vector<std::int64_t>>& lists, const CodingPath& path) {
    OrderedJSON array = OrderedJSON::array();
    for (std::size_t i = 0; i < lists.size(); ++i) array.push_back(encodeRecordValue(lists[i], path.element(i)));
    return array;
}

template <class T>
void put(OrderedJSON& object, const char* key, const std::optional<T>& value, const CodingPath& path) {
    if (value) object[key] = encoded(*value, path.child(key));
}

OrderedJSON retainedToJSON(const Basis::Retained& retained, const CodingPath& path) {
    OrderedJSON object = OrderedJSON::object();
    put(object, "identity", retained.identity, path);
    put(object, "space", retained.space, path);
    put(object, "anchorWidth", retained.anchorWidth, path);
    return object;
}

OrderedJSON localRowToJSON(const Basis::LocalRow& row, BasisDateCoding dates, const CodingPath& path) {
    OrderedJSON object = OrderedJSON::object();
    object["region"] = encodeRecordValue(row.region, path.child("region"));
    put(object, "padding", row.padding, path);
    object["rowWidth"] = encodeRecordValue(row.rowWidth, path.child("rowWidth"));
    object["rowHeight"] = encodeRecordValue(row.rowHeight, path.child("rowHeight"));
    put(object, "textScale", row.textScale, path);
    object["since"] = dates.encode(row.since, path.child("since"));
    put(object, "contentSha1", row.contentSha1, path);
    return object;
}

// ---- reading

template <class T>
void decoded(const JSON& json, T& value, const CodingPath& path) {
    decodeRecordValue(json, value, path);
}

void decoded(const JSON& json, BlockInkIdentity& identity, const CodingPath& path) {
    identity = blockInkIdentityFromJSON(json, path);
}

void decoded(const JSON& json, std::vector<std::vector<std::int64_t>>& lists, const CodingPath& path) {
    if (!json.is_array()) throwCodingError(RecordCodingError::Code::wrongType, path);
    lists.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
        std::vector<std::int64_t> list;
        decodeRecordValue(json[i], list, path.element(i));
        lists.push_back(std::move(list));
    }
}

template <class T>
void take(const JSON& object, const char* key, std::optional<T>& value, const CodingPath& path) {
    value.reset();
    if (const JSON* found = presentMember(object, key)) {
        T present{};
        decoded(*found, present, path.child(key));
        value = std::move(present);
    }
}

void requireObject(const JSON& json, const CodingPath& path) {
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    if (path.depth() > maximumRecordNesting) throwCodingError(RecordCodingError::Code::nestingTooDeep, path);
}

Basis::Retained retainedFromJSON(const JSON& json, const CodingPath& path) {
    requireObject(json, path);
    Basis::Retained retained;
    take(json, "identity", retained.identity, path);
    take(json, "space", retained.space, path);
    take(json, "anchorWidth", retained.anchorWidth, path);
    return retained;
}

Basis::LocalRow localRowFromJSON(const JSON& json, BasisDateCoding dates, const CodingPath& path) {
    requireObject(json, path);
    Basis::LocalRow row;
    decodeRecordValue(requiredMember(json, "region", path), row.region, path.child("region"));
    take(json, "padding", row.padding, path);
    decodeRecordValue(requiredMember(json, "rowWidth", path), row.rowWidth, path.child("rowWidth"));
    decodeRecordValue(requiredMember(json, "rowHeight", path), row.rowHeight, path.child("rowHeight"));
    take(json, "textScale", row.textScale, path);
    dates.decode(requiredMember(json, "since", path), row.since, path.child("since"));
    take(json, "contentSha1", row.contentSha1, path);
    return row;
}

}  // namespace

OrderedJSON readingInkBasisToJSON(const ReadingInkBasis& basis, BasisDateCoding dates, const CodingPath& path) {
    OrderedJSON object = OrderedJSON::object();
    object["source"] = basis.source.raw();
    put(object, "estimator", basis.estimator, path);
    put(object, "blockID", basis.blockID, path);
    put(object, "kind", basis.kind, path);
    put(object, "page", basis.page, path);
    put(object, "lastPage", basis.lastPage, path);
    put(object, "text", basis.text, path);
    put(object, "textForm", basis.textForm, path);
    put(object, "ambiguous", basis.ambiguous, path);
    object["uniqueChecked"] = basis.uniqueChecked;
    put(object, "region", basis.region, path);
    put(object, "rowWidth", basis.rowWidth, path);
    put(object, "rowHeight", basis.rowHeight, path);
    put(object, "textScale", basis.textScale, path);
    put(object, "identity", basis.identity, path);
    if (basis.retained) object["retained"] = retainedToJSON(*basis.retained, path.child("retained"));
    object["capturedAt"] = dates.encode(basis.capturedAt, path.child("capturedAt"));
    put(object, "unrecordedLocalStrokes", basis.unrecordedLocalStrokes, path);
    if (basis.ownTableCapturedAt)
        object["ownTableCapturedAt"] = dates.encode(*basis.ownTableCapturedAt, path.child("ownTableCapturedAt"));
    if (basis.localRow) object["localRow"] = localRowToJSON(*basis.localRow, dates, path.child("localRow"));
    put(object, "contentSha1", basis.contentSha1, path);
    put(object, "replayed", basis.replayed, path);
    return object;
}

ReadingInkBasis readingInkBasisFromJSON(const JSON& json, BasisDateCoding dates, const CodingPath& path) {
    requireObject(json, path);
    ReadingInkBasis basis;
    std::string source;
    decodeRecordValue(requiredMember(json, "source", path), source, path.child("source"));
    basis.source = ReadingInkBasis::Source(std::move(source));
    take(json, "estimator", basis.estimator, path);
    take(json, "blockID", basis.blockID, path);
    take(json, "kind", basis.kind, path);
    take(json, "page", basis.page, path);
    take(json, "lastPage", basis.lastPage, path);
    take(json, "text", basis.text, path);
    take(json, "textForm", basis.textForm, path);
    take(json, "ambiguous", basis.ambiguous, path);
    decodeRecordValue(requiredMember(json, "uniqueChecked", path), basis.uniqueChecked, path.child("uniqueChecked"));
    take(json, "region", basis.region, path);
    take(json, "rowWidth", basis.rowWidth, path);
    take(json, "rowHeight", basis.rowHeight, path);
    take(json, "textScale", basis.textScale, path);
    take(json, "identity", basis.identity, path);
    if (const JSON* retained = presentMember(json, "retained"))
        basis.retained = retainedFromJSON(*retained, path.child("retained"));
    dates.decode(requiredMember(json, "capturedAt", path), basis.capturedAt, path.child("capturedAt"));
    take(json, "unrecordedLocalStrokes", basis.unrecordedLocalStrokes, path);
    if (const JSON* ownTable = presentMember(json, "ownTableCapturedAt")) {
        TimePoint time;
        dates.decode(*ownTable, time, path.child("ownTableCapturedAt"));
        basis.ownTableCapturedAt = time;
    }
    if (const JSON* localRow = presentMember(json, "localRow"))
        basis.localRow = localRowFromJSON(*localRow, dates, path.child("localRow"));
    take(json, "contentSha1", basis.contentSha1, path);
    take(json, "replayed", basis.replayed, path);
    return basis;
}

}  // namespace quillar
