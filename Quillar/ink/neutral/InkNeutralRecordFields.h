#pragma once
// The field lists and codings of the neutral ink records: dates as InkNeutralDateCoding, block identities as their
// own JSON, maps as JSON objects keyed by their text keys. Include from .cpp files only.
#include <map>
#include <string>
#include <tuple>

#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"
#include "Quillar/ink/neutral/InkNeutralBasis.h"
#include "Quillar/ink/neutral/InkNeutralBucket.h"
#include "Quillar/ink/neutral/InkNeutralDateCoding.h"
#include "Quillar/ink/neutral/InkNeutralDocument.h"
#include "Quillar/ink/neutral/InkNeutralPage.h"
#include "Quillar/ink/neutral/InkNeutralPaperCard.h"
#include "Quillar/ink/neutral/InkNeutralPoint.h"
#include "Quillar/ink/neutral/InkNeutralReadingState.h"
#include "Quillar/ink/placement/BlockInkIdentityJSON.h"
#include "Quillar/ink/placement/InkNeutralStroke.h"

namespace quillar {

struct InkNeutralIdentityCoding {
    static OrderedJSON encode(const BlockInkIdentity& value, const CodingPath& path) {
        return blockInkIdentityToJSON(value, path);
    }
    static void decode(const JSON& json, BlockInkIdentity& value, const CodingPath& path) {
        value = blockInkIdentityFromJSON(json, path);
    }
};

// A map from text to values, each value in `ValueCoding`.
template <class ValueCoding = DefaultCoding>
struct InkNeutralMapCoding {
    template <class V>
    static OrderedJSON encode(const std::map<std::string, V>& map, const CodingPath& path) {
        OrderedJSON object = OrderedJSON::object();
        for (const auto& [key, value] : map) object[key] = encodeWithCoding<ValueCoding>(value, path.child(key));
        return object;
    }
    template <class V>
    static void decode(const JSON& json, std::map<std::string, V>& map, const CodingPath& path) {
        if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
        map.clear();
        for (const auto& [key, element] : json.items()) {
            V value{};
            decodeWithCoding<ValueCoding>(element, value, path.child(key));
            map.emplace(key, std::move(value));
        }
    }
};

constexpr auto recordFields(std::type_identity<InkNeutralPoint>) {
    using R = InkNeutralPoint;
    return std::tuple{recordField("x", &R::x), recordField("y", &R::y), recordField("t", &R::t),
                      recordField("p", &R::p), recordField("az", &R::az), recordField("al", &R::al)};
}

constexpr auto recordFields(std::type_identity<InkNeutralStroke>) {
    using R = InkNeutralStroke;
    return std::tuple{recordField("id", &R::id),         recordField("zozuduKey", &R::zozuduKey),
                      recordField("tool", &R::tool),     recordField("color", &R::color),
                      recordField("width", &R::width),   recordField("points", &R::points)};
}

constexpr auto recordFields(std::type_identity<InkNeutralBasis>) {
    using R = InkNeutralBasis;
    return std::tuple{recordField("source", &R::source),
                      recordField("estimator", &R::estimator),
                      recordField("blockID", &R::blockID),
                      recordField("kind", &R::kind),
                      recordField("page", &R::page),
                      recordField("lastPage", &R::lastPage),
                      recordField("text", &R::text),
                      recordField("textForm", &R::textForm),
                      recordField("ambiguous", &R::ambiguous),
                      recordField("uniqueChecked", &R::uniqueChecked),
                      recordField("region", &R::region),
                      recordField("rowWidth", &R::rowWidth),
                      recordField("rowHeight", &R::rowHeight),
                      recordField("textScale", &R::textScale),
                      recordField<InkNeutralIdentityCoding>("identity", &R::identity)};
}

constexpr auto recordFields(std::type_identity<InkNeutralPage>) {
    using R = InkNeutralPage;
    return std::tuple{recordField("pageIndex", &R::pageIndex), recordField("strokes", &R::strokes)};
}

constexpr auto recordFields(std::type_identity<InkNeutralBucket>) {
    using R = InkNeutralBucket;
    return std::tuple{recordField("bucket", &R::bucket),
                      recordField<InkNeutralIdentityCoding>("identity", &R::identity),
                      recordField("space", &R::space),
                      recordField("anchorWidth", &R::anchorWidth),
                      recordField("basis", &R::basis),
                      recordField("strokes", &R::strokes)};
}

constexpr auto recordFields(std::type_identity<InkNeutralReadingState>) {
    using R = InkNeutralReadingState;
    return std::tuple{recordField("pageCount", &R::pageCount),
                      recordField("visitedPages", &R::visitedPages),
                      recordField("lastPageIndex", &R::lastPageIndex),
                      recordField<InkNeutralDateCoding>("lastOpenedAt", &R::lastOpenedAt),
                      recordField<InkNeutralDateCoding>("markedReadAt", &R::markedReadAt),
                      recordField<InkNeutralDateCoding>("resetAt", &R::resetAt),
                      recordField<InkNeutralDateCoding>("updatedAt", &R::updatedAt)};
}

constexpr auto recordFields(std::type_identity<InkNeutralPaperCard::Sentence>) {
    using R = InkNeutralPaperCard::Sentence;
    return std::tuple{recordField("text", &R::text), recordField("passages", &R::passages)};
}

constexpr auto recordFields(std::type_identity<InkNeutralPaperCard::Passage>) {
    using R = InkNeutralPaperCard::Passage;
    return std::tuple{recordField("number", &R::number), recordField("page", &R::page),
                      recordField("text", &R::text), recordField("canon", &R::canon)};
}

constexpr auto recordFields(std::type_identity<InkNeutralPaperCard>) {
    using R = InkNeutralPaperCard;
    return std::tuple{recordField<InkNeutralMapCoding<>>("fields", &R::fields),
                      recordField("passages", &R::passages),
                      recordField("dropped", &R::dropped),
                      recordField("modelID", &R::modelID),
                      recordField<InkNeutralDateCoding>("madeAt", &R::madeAt),
                      recordField("contentSha1", &R::contentSha1)};
}

// Without the paper card, which the document codes itself so that a bad card does not fail the document.
constexpr auto recordFields(std::type_identity<InkNeutralDocument>) {
    using R = InkNeutralDocument;
    return std::tuple{recordField("schema", &R::schema),
                      recordField("fileId", &R::fileId),
                      recordField("documentId", &R::documentId),
                      recordField("contentSha1", &R::contentSha1),
                      recordField<InkNeutralDateCoding>("updatedAt", &R::updatedAt),
                      recordField("pdf", &R::pdf),
                      recordField("reading", &R::reading),
                      recordField<InkNeutralMapCoding<InkNeutralDateCoding>>("tombstones", &R::tombstones),
                      recordField<InkNeutralMapCoding<>>("readingState", &R::readingState)};
}

// Sorted-keys JSON of a record; throws RecordCodingError for a number JSON cannot hold.
template <FieldRecord R>
std::string inkNeutralBytes(const R& record) {
    return sortedKeysJSONEncoder().encode(encodeRecordValue(record, CodingPath()));
}

}  // namespace quillar
