#pragma once
// The bibliographic facts put on the parent item of an added PDF, resolved from the PDF, its file name and the
// metadata resolver. Resolving never fails: a paper nothing identifies still gets its file name as title.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/papers/PaperIdentifiers.h"
#include "Quillar/papers/PaperMetadataResolver.h"

namespace quillar {

struct ZozuduPDFAddMetadata {
    std::string title;
    std::vector<std::string> authors;
    std::optional<int> year;
    std::optional<std::string> doi;
    std::optional<std::string> arxiv;
    std::optional<PaperMetadataResolver::Source> source;

    bool operator==(const ZozuduPDFAddMetadata&) const = default;

    // Reads the identifiers of the PDF (of the file name when the bytes are no PDF), asks the resolver, and merges.
    // Blocks; run it on a worker.
    static ZozuduPDFAddMetadata resolve(std::string_view bytes, const std::string& fileName,
                                        const PaperMetadataResolver& resolver);
    // The resolution's facts over the identifiers' guesses, the file name as the title of last resort.
    static ZozuduPDFAddMetadata merge(const PaperIdentifiers& identifiers,
                                      const std::optional<PaperMetadataResolver::Resolution>& resolution,
                                      const std::string& fileName);
    // The name without its extension, trimmed; the name unchanged when that leaves nothing.
    static std::string titleFromFileName(const std::string& name);

    // The Zozudu item type of the parent: "preprint" for an arXiv paper without a DOI or with arXiv's own DOI
    // ("10.48550/arxiv." in any case), else "journalArticle" with a DOI, else "document".
    std::string itemType() const;
};

}  // namespace quillar
