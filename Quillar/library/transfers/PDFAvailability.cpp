#include "Quillar/library/transfers/PDFAvailability.h"

#include "Quillar/library/catalog/list/LibraryDocumentList.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar::PDFAvailability {

namespace {

// A stored personal file whose hash is known and that is not in Zozudu's storage lives on WebDAV.
bool livesOnWebDAV(const RemoteDocument& d) {
    return isStoredPersonalFile(d) && normalizedMD5Hex(d.filehash) && d.fileInZFS == false;
}

}  // namespace

PrefetchContext prefetchContext(const LibraryLocalSources& sources, bool webDAVReady) {
    auto linked = sources.loadLinkedFilesSettings();
    return PrefetchContext{sources.loadStoredFileIds(), linked.bookmark.has_value(), std::move(linked.located),
                           webDAVReady};
}

bool isPrefetchable(const RemoteDocument& d, const PrefetchContext& context) {
    if (!d.fileID) return false;
    if (d.id.starts_with("sample-")) return false;
    const bool linked = isLinkedFile(d);
    if (linked && !context.linkedFolderChosen && !context.located.count(*d.fileID)) return false;
    if (!linked && !normalizedMD5Hex(d.filehash)) return false;
    if (livesOnWebDAV(d) && !context.webDAVReady) return false;
    return !context.storedFileIds.count(*d.fileID);
}

int prefetchableCount(LibraryCatalogState& state, const LibraryLocalSources& sources, bool webDAVReady) {
    if (state.collectionFilter.kind() == LibraryCollectionFilter::Kind::trash) return 0;
    if (state.prefetchableCountMemo) return *state.prefetchableCountMemo;
    const auto context = prefetchContext(sources, webDAVReady);
    int count = 0;
    for (const auto& d : *LibraryDocumentList::scopedDocuments(state, sources))
        if (isPrefetchable(d, context)) ++count;
    state.prefetchableCountMemo = count;
    return count;
}

std::vector<RemoteDocument> downloadableSelection(const std::vector<RemoteDocument>& selected,
                                                  const PrefetchContext& context) {
    std::vector<RemoteDocument> out;
    for (const auto& d : selected)
        if (isPrefetchable(d, context)) out.push_back(d);
    return out;
}

std::pair<int, bool> selectionDownloadSummary(const std::vector<RemoteDocument>& selected,
                                              const PrefetchContext& context) {
    int fetchable = 0;
    bool anyStored = false;
    for (const auto& d : selected) {
        if (!d.fileID) continue;
        if (context.storedFileIds.count(*d.fileID)) anyStored = true;
        else if (isPrefetchable(d, context)) ++fetchable;
    }
    return {fetchable, anyStored};
}

WebDAVLibraryNotice::Facts webDAVOnlyFacts(LibraryCatalogState& state) {
    auto& memo = state.webDAVOnlyFactsMemo;
    if (memo && memo->revision == state.documentsRevision && memo->scope == state.scope) return memo->value;
    WebDAVLibraryNotice::Facts facts;
    if (!state.scope.isGroup()) {
        for (const auto& d : state.documents) {
            if (!isStoredPersonalFile(d)) continue;
            ++facts.storedFiles;
            if (livesOnWebDAV(d)) ++facts.onWebDAVOnly;
        }
    }
    memo = LibraryCatalogState::WebDAVOnlyFactsMemo{state.documentsRevision, state.scope, facts};
    return facts;
}

}  // namespace quillar::PDFAvailability
