#pragma once
// Which catalogue PDFs can be fetched now, and how many personal files live only on the WebDAV server: the facts
// behind the library's download offers and its WebDAV notice. Plain functions over the model's state.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Quillar/library/catalog/persistence/LibraryCatalogState.h"
#include "Quillar/library/catalog/sync/LibraryLocalSources.h"
#include "Quillar/sync/webdav/WebDAVLibraryNotice.h"

namespace quillar {

namespace PDFAvailability {

// The local facts, taken once for a whole list.
struct PrefetchContext {
    std::set<std::string> storedFileIds;
    bool linkedFolderChosen = false;
    std::map<std::string, LinkedFilesSettings::Located> located;
    bool webDAVReady = false;
};

PrefetchContext prefetchContext(const LibraryLocalSources& sources, bool webDAVReady);
// The document's PDF can be fetched now and is not yet stored on this device.
bool isPrefetchable(const RemoteDocument& document, const PrefetchContext& context);

// Fetchable documents of the current collection filter (0 in the trash), memoised until the next change.
int prefetchableCount(LibraryCatalogState& state, const LibraryLocalSources& sources, bool webDAVReady);
// The selected documents, in the order given, that can be fetched now.
std::vector<RemoteDocument> downloadableSelection(const std::vector<RemoteDocument>& selected,
                                                  const PrefetchContext& context);
// How many selected documents can be fetched now, and whether any selected PDF is already stored.
std::pair<int, bool> selectionDownloadSummary(const std::vector<RemoteDocument>& selected,
                                              const PrefetchContext& context);
// Stored personal files, and those of them on WebDAV only; 0 and 0 in a group library.
WebDAVLibraryNotice::Facts webDAVOnlyFacts(LibraryCatalogState& state);

}  // namespace PDFAvailability

}  // namespace quillar
