#include "Quillar/papers/CrossPaperModel.h"

#include <algorithm>
#include <set>

#include "Quillar/annotations/store/AnnotationStoreFiles.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

std::optional<LibraryIndex::AnnotationScope> CrossPaperModel::annotationScope() const {
    if (!scope.collection) return std::nullopt;
    std::optional<LibraryIndex::AnnotationScope> papers;
    if (papersInCollection) papers = papersInCollection(*scope.collection);
    // A collection that cannot be resolved limits the search to no paper at all, never to every paper.
    return papers ? *papers : LibraryIndex::AnnotationScope{};
}

std::map<std::string, std::string> CrossPaperModel::serverAnnotationIds(
    const std::vector<AnnotationSidecarLocations::Found>& sidecars, const std::vector<std::string>& fileIds) {
    std::map<std::string, std::string> ids;
    if (fileIds.empty()) return ids;
    const std::set<std::string> wanted(fileIds.begin(), fileIds.end());
    for (const auto& found : sidecars) {
        if (!wanted.contains(found.fileId)) continue;
        // The annotation store's own bounded reader; a damaged sidecar is only looked at, never moved or rewritten.
        const auto file = readSidecarQuietly(found.annotationURL);
        if (!file) continue;
        for (const auto& annotation : file->annotations)
            if (auto key = trimmedNonEmpty(annotation.serverAnnotationKey)) ids.insert_or_assign(annotation.id, *key);
    }
    return ids;
}

std::vector<OwnNote> CrossPaperModel::ownNotes(const std::vector<LibraryIndex::OwnNoteRow>& rows,
                                               const std::vector<RemoteDocument>& documents,
                                               const std::map<std::string, std::string>& serverIds) const {
    std::map<std::string, const RemoteDocument*> byFile;
    for (const auto& document : documents)
        if (document.fileID) byFile.try_emplace(*document.fileID, &document);  // the first of a file id wins

    std::vector<OwnNote> notes;
    notes.reserve(rows.size());
    for (const auto& row : rows) {
        const auto found = byFile.find(row.fileId);
        const RemoteDocument* document = found == byFile.end() ? nullptr : found->second;

        OwnNote note;
        note.id = row.annotationId;
        note.fileId = row.fileId;
        note.documentId = trimmedNonEmpty(row.documentId);
        if (!note.documentId && document) note.documentId = document->id;
        if (document) note.groupId = document->groupID;
        std::optional<std::string> fallback = trimmedNonEmpty(row.title);
        if (!fallback && document) fallback = trimmedNonEmpty(document->title);
        note.paperTitle = title(row.fileId, fallback.value_or(L10nCatalog::localizedText("library.untitled")));
        note.page = std::max<std::int64_t>(0, row.page - 1);
        note.note = row.note;
        note.quote = row.quote;
        note.kind = row.kind;
        note.isFromZozudu = row.isFromZozudu;
        note.blockId = row.blockId;
        if (row.isFromZozudu) {
            note.remoteAnnotationId = row.annotationId;
        } else if (auto id = serverIds.find(row.annotationId); id != serverIds.end()) {
            note.remoteAnnotationId = id->second;
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

}  // namespace quillar
