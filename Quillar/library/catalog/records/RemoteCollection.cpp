#include "Quillar/library/catalog/records/RemoteCollection.h"

#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar {

QUILLAR_RECORD_EQUALITY_AND_HASH(RemoteCollection)

std::string encodeRemoteCollection(const RemoteCollection& collection) { return encodeRecordJSON(collection); }

RemoteCollection decodeRemoteCollection(std::string_view json) { return decodeRecordJSON<RemoteCollection>(json); }

}  // namespace quillar
