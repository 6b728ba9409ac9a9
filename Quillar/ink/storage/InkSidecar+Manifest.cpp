// The manifest: the sidecar's JSON form in "manifest.json", and the conversions between sidecar and manifest.
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/records/SortedKeysJSONEncoder.h"
#include "Quillar/ink/placement/BlockInkIdentityJSON.h"
#include "Quillar/ink/reading/ReadingInkBasisJSON.h"
#include "Quillar/ink/storage/InkHistoryEntryJSON.h"
#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

namespace {

using Manifest = InkSidecar::Manifest;
using Dates = SortedKeysJSONEncoder::DateCoding;

constexpr BasisDateCoding manifestDates = basisDateCoding<Dates>();

// ---- writing

template <class Value, class Encode>
OrderedJSON objectOf(const std::map<std::string, Value>& map, const CodingPath& path, Encode encode) {
    OrderedJSON object = OrderedJSON::object();
    for (const auto& [key, value] : map) object[key] = encode(value, path.child(key));
    return object;
}

OrderedJSON dateObject(const std::map<std::string, TimePoint>& map, const CodingPath& path) {
    return objectOf(map, path, [](TimePoint date, const CodingPath& at) { return Dates::encode(date, at); });
}

template <class Value>
OrderedJSON plainObject(const std::map<std::string, Value>& map, const CodingPath& path) {
    return objectOf(map, path, [](const Value& value, const CodingPath& at) { return encodeRecordValue(value, at); });
}

// ---- reading

template <class Value, class Decode>
std::map<std::string, Value> mapOf(const JSON& json, const CodingPath& path, Decode decode) {
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, path);
    std::map<std::string, Value> map;
    for (const auto& [key, element] : json.items()) map.emplace(key, decode(element, path.child(key)));
    return map;
}

TimePoint dateFrom(const JSON& json, const CodingPath& path) {
    TimePoint date;
    Dates::decode(json, date, path);
    return date;
}

std::map<std::string, TimePoint> dateMap(const JSON& json, const CodingPath& path) {
    return mapOf<TimePoint>(json, path, dateFrom);
}

template <class Value>
std::map<std::string, Value> plainMap(const JSON& json, const CodingPath& path) {
    return mapOf<Value>(json, path, [](const JSON& element, const CodingPath& at) {
        Value value{};
        decodeRecordValue(element, value, at);
        return value;
    });
}

// A strict optional key: absent or null leaves it absent, anything present must decode whole.
template <class Value, class Decode>
void takeStrict(const JSON& root, const char* key, std::optional<Value>& field, Decode decode) {
    if (const JSON* value = presentMember(root, key)) field = decode(*value, CodingPath().child(key));
}

}  // namespace

// ---- sidecar → manifest → JSON

InkSidecar::Manifest::Manifest(const InkSidecar& sidecar)
    : fileId(sidecar.fileId),
      schemaVersion(sidecar.schemaVersion),
      updatedAt(sidecar.updatedAt),
      tombstones(sidecar.tombstones),
      documentId(sidecar.documentId),
      history(sidecar.history),
      blockIdentities(sidecar.blockIdentities),
      migratedLegacyPages(sidecar.migratedLegacyPages),
      strokeIDs(sidecar.strokeIDs),
      strokeTombstones(sidecar.strokeTombstones),
      readingSpaces(sidecar.readingSpaces),
      readingAnchorWidths(sidecar.readingAnchorWidths),
      readingBases(sidecar.readingBases),
      sidecarAppliedAt(sidecar.sidecarAppliedAt) {
    for (const auto& [key, page] : sidecar.pages) pages.emplace(key, PageMeta{page.updatedAt});
}

std::string InkSidecar::Manifest::encode() const {
    const CodingPath root;
    OrderedJSON json = OrderedJSON::object();
    json["fileId"] = fileId;
    json["schemaVersion"] = schemaVersion;
    json["updatedAt"] = Dates::encode(updatedAt, root.child("updatedAt"));
    json["pages"] = objectOf(pages, root.child("pages"), [](const PageMeta& meta, const CodingPath& at) {
        OrderedJSON page = OrderedJSON::object();
        page["updatedAt"] = Dates::encode(meta.updatedAt, at.child("updatedAt"));
        return page;
    });
    json["tombstones"] = dateObject(tombstones, root.child("tombstones"));
    if (documentId) json["documentId"] = *documentId;
    if (history) {
        OrderedJSON entries = OrderedJSON::array();
        for (std::size_t i = 0; i < history->size(); ++i)
            entries.push_back(inkHistoryEntryToJSON((*history)[i], root.child("history").element(i)));
        json["history"] = std::move(entries);
    }
    if (blockIdentities)
        json["blockIdentities"] = objectOf(*blockIdentities, root.child("blockIdentities"), blockInkIdentityToJSON);
    if (migratedLegacyPages)
        json["migratedLegacyPages"] = dateObject(*migratedLegacyPages, root.child("migratedLegacyPages"));
    if (strokeIDs)
        json["strokeIDs"] = objectOf(*strokeIDs, root.child("strokeIDs"), plainObject<std::string>);
    if (strokeTombstones) json["strokeTombstones"] = dateObject(*strokeTombstones, root.child("strokeTombstones"));
    if (readingSpaces) json["readingSpaces"] = plainObject(*readingSpaces, root.child("readingSpaces"));
    if (readingAnchorWidths)
        json["readingAnchorWidths"] = plainObject(*readingAnchorWidths, root.child("readingAnchorWidths"));
    if (readingBases)
        json["readingBases"] = objectOf(*readingBases, root.child("readingBases"),
                                        [](const ReadingInkBasis& basis, const CodingPath& at) {
                                            return readingInkBasisToJSON(basis, manifestDates, at);
                                        });
    if (sidecarAppliedAt) json["sidecarAppliedAt"] = dateObject(*sidecarAppliedAt, root.child("sidecarAppliedAt"));
    return sortedKeysJSONEncoder().encode(json);
}

// ---- JSON → manifest

InkSidecar::Manifest InkSidecar::Manifest::decode(std::string_view bytes) {
    const JSON json = parseRecordJSON(bytes);
    const CodingPath root;
    if (!json.is_object()) throwCodingError(RecordCodingError::Code::wrongType, root);

    Manifest manifest;
    decodeRecordValue(requiredMember(json, "fileId", root), manifest.fileId, root.child("fileId"));
    decodeRecordValue(requiredMember(json, "schemaVersion", root), manifest.schemaVersion, root.child("schemaVersion"));
    manifest.updatedAt = dateFrom(requiredMember(json, "updatedAt", root), root.child("updatedAt"));
    manifest.pages = mapOf<PageMeta>(requiredMember(json, "pages", root), root.child("pages"),
                                     [](const JSON& page, const CodingPath& at) {
                                         if (!page.is_object()) throwCodingError(RecordCodingError::Code::wrongType, at);
                                         return PageMeta{dateFrom(requiredMember(page, "updatedAt", at), at.child("updatedAt"))};
                                     });
    manifest.tombstones = dateMap(requiredMember(json, "tombstones", root), root.child("tombstones"));

    if (const JSON* documentId = presentMember(json, "documentId")) {
        std::string text;
        decodeRecordValue(*documentId, text, root.child("documentId"));
        manifest.documentId = std::move(text);
    }

    // History entries are read one by one; one that does not decode is dropped, the rest keep their order.
    if (const JSON* history = presentMember(json, "history")) {
        if (!history->is_array()) throwCodingError(RecordCodingError::Code::wrongType, root.child("history"));
        std::vector<InkHistoryEntry> entries;
        for (std::size_t i = 0; i < history->size(); ++i) {
            try {
                entries.push_back(inkHistoryEntryFromJSON((*history)[i], root.child("history").element(i)));
            } catch (const RecordCodingError&) {
            }
        }
        manifest.history = std::move(entries);
    }

    takeStrict(json, "blockIdentities", manifest.blockIdentities, [](const JSON& value, const CodingPath& at) {
        return mapOf<BlockInkIdentity>(value, at, [](const JSON& element, const CodingPath& p) {
            return blockInkIdentityFromJSON(element, p);
        });
    });
    takeStrict(json, "migratedLegacyPages", manifest.migratedLegacyPages, dateMap);
    takeStrict(json, "strokeIDs", manifest.strokeIDs, [](const JSON& value, const CodingPath& at) {
        return mapOf<StrokeIDMap>(value, at, plainMap<std::string>);
    });
    takeStrict(json, "strokeTombstones", manifest.strokeTombstones, dateMap);
    takeStrict(json, "readingSpaces", manifest.readingSpaces, plainMap<std::string>);
    takeStrict(json, "readingAnchorWidths", manifest.readingAnchorWidths, plainMap<double>);

    // Bases are read one by one; one that does not decode is dropped, the others keep their keys.
    if (const JSON* bases = presentMember(json, "readingBases")) {
        if (!bases->is_object()) throwCodingError(RecordCodingError::Code::wrongType, root.child("readingBases"));
        std::map<std::string, ReadingInkBasis> kept;
        for (const auto& [key, element] : bases->items()) {
            try {
                kept.emplace(key, readingInkBasisFromJSON(element, manifestDates, root.child("readingBases").child(key)));
            } catch (const RecordCodingError&) {
            }
        }
        manifest.readingBases = std::move(kept);
    }

    takeStrict(json, "sidecarAppliedAt", manifest.sidecarAppliedAt, dateMap);
    return manifest;
}

// ---- manifest → sidecar

InkSidecar InkSidecar::Manifest::sidecar(const std::string& requestedFileId, const PageBytesSource& pageBytes) const {
    InkSidecar sidecar;
    // The file id names the package folder, so one from outside counts only when it is a safe file name.
    sidecar.fileId = !fileId.empty() && isSafePathComponent(fileId) ? fileId : requestedFileId;
    sidecar.schemaVersion = schemaVersion < 3 ? currentSchemaVersion : schemaVersion;
    sidecar.updatedAt = updatedAt;
    sidecar.tombstones = tombstones;
    sidecar.documentId = documentId;
    sidecar.history = history.value_or(std::vector<InkHistoryEntry>{});
    sidecar.blockIdentities = blockIdentities.value_or(decltype(sidecar.blockIdentities){});
    sidecar.migratedLegacyPages = migratedLegacyPages.value_or(decltype(sidecar.migratedLegacyPages){});
    sidecar.strokeIDs = strokeIDs.value_or(decltype(sidecar.strokeIDs){});
    sidecar.strokeTombstones = strokeTombstones.value_or(decltype(sidecar.strokeTombstones){});
    sidecar.readingSpaces = readingSpaces.value_or(decltype(sidecar.readingSpaces){});
    sidecar.readingAnchorWidths = readingAnchorWidths.value_or(decltype(sidecar.readingAnchorWidths){});
    sidecar.readingBases = readingBases.value_or(decltype(sidecar.readingBases){});
    sidecar.sidecarAppliedAt = sidecarAppliedAt.value_or(decltype(sidecar.sidecarAppliedAt){});
    for (const auto& [key, meta] : pages) {
        if (!pageNumber(key)) continue;
        if (auto bytes = pageBytes ? pageBytes(key) : std::nullopt)
            sidecar.pages.emplace(key, PageInk{meta.updatedAt, std::move(*bytes)});
    }
    return sidecar;
}

}  // namespace quillar
