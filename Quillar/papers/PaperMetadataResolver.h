#pragma once
// Turns a paper's identifiers into its bibliographic facts: from the local catalogue first, then, when network
// lookups are allowed, from the remote sources. Until those lookups are built in, the resolver answers from the
// resolution a caller installs, and otherwise finds nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/papers/PaperIdentifiers.h"
#include "Quillar/papers/PaperMetadata.h"

namespace quillar {

class PaperMetadataResolver {
public:
    enum class Source { localCatalog, crossref, arxiv, titleSearch };
    static std::string rawValue(Source source);  // "localCatalog", "crossref", "arxiv", "titleSearch"

    // One catalogue document as the resolver compares it.
    struct PaperCatalogEntry {
        std::string title;
        std::vector<std::string> authors;
        std::optional<std::int64_t> year;
        std::optional<std::string> doi;
        std::optional<std::string> arxiv;
        bool operator==(const PaperCatalogEntry&) const = default;
    };

    struct Resolution {
        PaperMetadata metadata;
        Source source = Source::localCatalog;
        bool operator==(const Resolution&) const = default;
    };
    using Lookup = std::function<std::optional<Resolution>(const PaperIdentifiers&, const PaperMetadataResolver&)>;

    std::vector<PaperCatalogEntry> catalog;
    bool remoteLookup = false;  // Crossref and arXiv may be asked
    double titleThreshold = 0.86;
    Lookup lookup;  // none: nothing is resolved

    // Blocks while a lookup runs; never throws (a failing lookup resolves nothing).
    std::optional<Resolution> resolve(const PaperIdentifiers& identifiers) const;
};

}  // namespace quillar
