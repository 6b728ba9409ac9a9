#include "Quillar/library/catalog/records/RemoteDocument.h"

#include "Quillar/foundation/records/ISO8601UTCDateCoding.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteDocument)

std::string encodeRemoteDocument(const RemoteDocument& document) { return encodeRecordJSON(document); }

RemoteDocument decodeRemoteDocument(std::string_view json) { return decodeRecordJSON<RemoteDocument>(json); }

}  // namespace quillar
