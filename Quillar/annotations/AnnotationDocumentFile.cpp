#include "Quillar/annotations/AnnotationDocumentFile.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace quillar {

namespace {

std::vector<std::string> joined(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::vector<std::string> out = first;
    std::unordered_set<std::string> present(first.begin(), first.end());
    for (const std::string& value : second)
        if (present.insert(value).second) out.push_back(value);
    return out;
}

}  // namespace

AnnotationDocumentFile AnnotationDocumentFile::merging(const AnnotationDocumentFile& other) const {
    AnnotationDocumentFile merged;

    merged.annotations = annotations;
    std::unordered_map<std::string, std::size_t> positionOfId;
    for (std::size_t i = 0; i < merged.annotations.size(); ++i)
        positionOfId.try_emplace(merged.annotations[i].id, i);  // a repeated id keeps its first place
    for (const TextAnnotation& incoming : other.annotations) {
        auto found = positionOfId.find(incoming.id);
        if (found == positionOfId.end()) {
            positionOfId.emplace(incoming.id, merged.annotations.size());
            merged.annotations.push_back(incoming);
            continue;
        }
        TextAnnotation& kept = merged.annotations[found->second];
        const bool keptTombstoned = kept.tombstonedAt.has_value();
        const bool incomingTombstoned = incoming.tombstonedAt.has_value();
        const bool incomingWins = keptTombstoned != incomingTombstoned ? incomingTombstoned
                                                                        : incoming.lastModified > kept.lastModified;
        if (incomingWins) kept = incoming;
    }

    merged.changeLog = changeLog;
    std::unordered_set<std::string> entryIds;
    for (const AnnotationHistoryEntry& entry : changeLog) entryIds.insert(entry.id);
    for (const AnnotationHistoryEntry& entry : other.changeLog)
        if (entryIds.insert(entry.id).second) merged.changeLog.push_back(entry);
    std::stable_sort(merged.changeLog.begin(), merged.changeLog.end(),
                     [](const AnnotationHistoryEntry& x, const AnnotationHistoryEntry& y) { return x.at > y.at; });

    merged.suppressedRemoteAnnotationIDs = joined(suppressedRemoteAnnotationIDs, other.suppressedRemoteAnnotationIDs);
    merged.supersededEmbeddedMarks = joined(supersededEmbeddedMarks, other.supersededEmbeddedMarks);
    merged.fileId = fileId.empty() ? other.fileId : fileId;
    merged.updatedAt = other.updatedAt >= updatedAt ? other.updatedAt : updatedAt;
    merged.schemaVersion = std::max(schemaVersion, other.schemaVersion);
    return merged;
}

std::int64_t AnnotationDocumentFile::liveAnnotationCount() const {
    return std::count_if(annotations.begin(), annotations.end(), [](const TextAnnotation& a) { return a.isLive(); });
}

}  // namespace quillar
