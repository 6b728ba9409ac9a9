#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"

namespace quillar {

void LibraryCatalogState::invalidateDocumentMemos() {
    ++documentsRevision;
    sortedCatalogMemo.reset();
    tagFrequencyMemo.reset();
    readingStatusCountsMemo.reset();
    documentIDSetMemo.reset();
    hasCitationCountsMemo.reset();
    searchKeysMemo.reset();
}

void LibraryCatalogState::clearDerivedMemos() {
    scopedDocumentsMemo.reset();
    filteredDocumentsMemo.reset();
    selectedDocumentsMemo.reset();
    prefetchableCountMemo.reset();
}

}  // namespace quillar
