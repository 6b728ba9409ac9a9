#pragma once
// What the device holds of the library, counted afresh on each use for the sync details sheet.
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

struct DeviceCounts {
    long long papers = 0;
    long long standalonePDFs = 0;  // documents that are their own PDF (file id equals document id)
    long long withPDF = 0;
    long long onDevice = 0;        // documents whose PDF is in the file store
    long long collections = 0;
    long long trashed = 0;

    bool operator==(const DeviceCounts&) const = default;
};

// `storedFileIds` is the file store's listing, read once by the caller.
DeviceCounts deviceCounts(const std::vector<RemoteDocument>& documents, std::size_t collectionCount,
                          std::size_t trashedCount, const std::set<std::string>& storedFileIds);

}  // namespace quillar
