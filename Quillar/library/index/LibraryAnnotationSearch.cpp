#include "Quillar/library/index/LibraryAnnotationSearch.h"

#include <map>

#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/text/LocaleText.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/pdf/CJKText.h"

namespace quillar {

namespace {

std::string fallbackTitle() { return L10nCatalog::localizedText("library.untitled"); }

bool inScope(const LibraryAnnotationHit& hit, const std::optional<LibraryIndex::AnnotationScope>& scope) {
    if (!scope) return true;
    return scope->fileIds.contains(hit.fileId) || (hit.documentId && scope->documentIds.contains(*hit.documentId));
}

}  // namespace

LibraryAnnotationSearch::LibraryAnnotationSearch(LibraryIndex& index, LibraryIndexSources sources)
    : index_(index), sources_(std::move(sources)) {}

std::vector<LibraryAnnotationHit> LibraryAnnotationSearch::search(
    const std::string& query, const std::vector<RemoteDocument>& documents, std::size_t limit,
    const std::optional<LibraryIndex::AnnotationScope>& scope) {
    std::string trimmed = trimmingWhitespaceAndNewlines(query);
    if (trimmed.empty()) return {};
    if (!index_.hasAnnotations()) return scanSidecars(trimmed, documents, limit, scope);

    std::map<std::string, const RemoteDocument*> byFile;
    std::map<std::string, const RemoteDocument*> byId;
    for (const auto& document : documents) {
        if (document.fileID) byFile.emplace(*document.fileID, &document);
        byId.emplace(document.id, &document);
    }
    auto hits = index_.searchAnnotations(trimmed, scope, limit);
    for (auto& hit : hits) {
        const RemoteDocument* document = nullptr;
        if (auto found = byFile.find(hit.fileId); found != byFile.end()) document = found->second;
        else if (hit.documentId)
            if (auto byDocument = byId.find(*hit.documentId); byDocument != byId.end()) document = byDocument->second;
        if (document) {
            hit.documentId = document->id;
            hit.documentTitle = document->title;
        }
        if (trimmingWhitespaceAndNewlines(hit.documentTitle).empty()) hit.documentTitle = fallbackTitle();
    }
    return hits;
}

std::vector<LibraryAnnotationHit> LibraryAnnotationSearch::scanSidecars(
    const std::string& query, const std::vector<RemoteDocument>& documents, std::size_t limit,
    const std::optional<LibraryIndex::AnnotationScope>& scope) {
    std::string trimmed = trimmingWhitespaceAndNewlines(query);
    if (trimmed.empty() || limit == 0 || !sources_.sidecars || !sources_.sidecarAnnotations) return {};
    std::string spaceless = CJKText::removingSpacesBetweenCJK(trimmed);
    std::string locale = L10nCatalog::resolvedLanguageCode();
    LocaleText::Search querySearch(trimmed, locale);
    LocaleText::Search spacelessSearch(spaceless, locale);

    std::map<std::string, const RemoteDocument*> byFile;  // the last document of a file id
    std::map<std::string, const RemoteDocument*> byId;    // the first document of an id
    for (const auto& document : documents) {
        if (document.fileID) byFile[*document.fileID] = &document;
        byId.emplace(document.id, &document);
    }

    std::vector<LibraryAnnotationHit> hits;
    for (const auto& location : sources_.sidecars()) {
        auto annotations = sources_.sidecarAnnotations(location.annotationURL);
        if (!annotations) continue;
        const RemoteDocument* document = nullptr;
        if (location.documentId)
            if (auto found = byId.find(*location.documentId); found != byId.end()) document = found->second;
        if (!document)
            if (auto found = byFile.find(location.fileId); found != byFile.end()) document = found->second;
        std::string title = document ? trimmingWhitespaceAndNewlines(document->title) : std::string();
        if (title.empty()) title = fallbackTitle();

        for (const TextAnnotation& annotation : *annotations) {
            if (annotation.tombstonedAt || annotation.pendingOp == AnnotationPendingOp::delete_) continue;
            std::vector<std::string> candidates;
            if (annotation.text) {
                bool marking = annotation.kind == AnnotationKind::highlight ||
                               annotation.kind == AnnotationKind::underline;
                candidates.push_back(trimmingWhitespaceAndNewlines(
                    marking ? CJKText::removingSpacesBetweenCJK(*annotation.text) : *annotation.text));
            }
            if (annotation.comment) candidates.push_back(trimmingWhitespaceAndNewlines(*annotation.comment));
            std::optional<std::string> snippet;
            for (const auto& candidate : candidates) {
                if (candidate.empty()) continue;
                if (querySearch.foundIn(candidate)) snippet = LibraryIndex::searchSnippet(candidate, trimmed);
                else if (spacelessSearch.foundIn(candidate))
                    snippet = LibraryIndex::searchSnippet(candidate, spaceless);
                if (snippet) break;
            }
            if (!snippet) continue;
            LibraryAnnotationHit hit;
            hit.annotationId = annotation.id;
            hit.fileId = location.fileId;
            hit.documentId = location.documentId ? location.documentId
                                                 : (document ? std::optional(document->id) : std::nullopt);
            hit.documentTitle = title;
            hit.kind = annotation.kind;
            hit.snippet = *snippet;
            hit.page = annotation.positions.empty() ? 1 : annotation.positions.front().page;
            if (!inScope(hit, scope)) continue;
            hits.push_back(std::move(hit));
            if (hits.size() >= limit) return hits;
        }
    }
    return hits;
}

}  // namespace quillar
