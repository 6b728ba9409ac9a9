#pragma once
// The documents the open-document picker lists for a search text: all of them for a blank text, else those whose
// title, an author or a tag contains the text, ignoring letter case; in their order, each once.
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"

namespace quillar {

std::vector<RemoteDocument> filterDocuments(const std::vector<RemoteDocument>& documents, const std::string& query);

}  // namespace quillar
