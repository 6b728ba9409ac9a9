#include "Quillar/library/panels/DeviceCounts.h"

namespace quillar {

DeviceCounts deviceCounts(const std::vector<RemoteDocument>& documents, std::size_t collectionCount,
                          std::size_t trashedCount, const std::set<std::string>& storedFileIds) {
    DeviceCounts counts{.papers = static_cast<long long>(documents.size()),
                        .collections = static_cast<long long>(collectionCount),
                        .trashed = static_cast<long long>(trashedCount)};
    for (const auto& document : documents) {
        if (!document.fileID) continue;
        ++counts.withPDF;
        if (*document.fileID == document.id) ++counts.standalonePDFs;
        if (storedFileIds.contains(*document.fileID)) ++counts.onDevice;
    }
    return counts;
}

}  // namespace quillar
