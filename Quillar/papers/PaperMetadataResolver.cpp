#include "Quillar/papers/PaperMetadataResolver.h"

#include <exception>

namespace quillar {

std::string PaperMetadataResolver::rawValue(Source source) {
    static const char* const names[] = {"localCatalog", "crossref", "arxiv", "titleSearch"};
    return names[static_cast<int>(source)];
}

std::optional<PaperMetadataResolver::Resolution> PaperMetadataResolver::resolve(
    const PaperIdentifiers& identifiers) const {
    if (!lookup) return std::nullopt;
    try {
        return lookup(identifiers, *this);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace quillar
