#include "Quillar/sync/ZozuduPDFAddMetadata.h"

#include <filesystem>

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

// Reading identifiers out of a PDF's text and its file name is the paper-naming feature's; until it is built in,
// nothing is recognised and the merge falls back to the file name.
PaperIdentifiers readIdentifiers(std::string_view, const std::string&) { return {}; }

}  // namespace

ZozuduPDFAddMetadata ZozuduPDFAddMetadata::resolve(std::string_view bytes, const std::string& fileName,
                                                   const PaperMetadataResolver& resolver) {
    const auto identifiers = readIdentifiers(bytes, fileName);
    return merge(identifiers, resolver.resolve(identifiers), fileName);
}

ZozuduPDFAddMetadata ZozuduPDFAddMetadata::merge(const PaperIdentifiers& identifiers,
                                                 const std::optional<PaperMetadataResolver::Resolution>& resolution,
                                                 const std::string& fileName) {
    ZozuduPDFAddMetadata metadata;
    const PaperMetadata* found = resolution ? &resolution->metadata : nullptr;
    if (auto title = found ? trimmedNonEmpty(found->title) : std::nullopt)
        metadata.title = *title;
    else if (auto guess = trimmedNonEmpty(identifiers.titleGuess))
        metadata.title = *guess;
    else
        metadata.title = titleFromFileName(fileName);
    if (found) metadata.authors = found->authorNames.empty() ? found->authors : found->authorNames;
    if (found) metadata.year = found->year;
    if (auto doi = found ? trimmedNonEmpty(found->doi) : std::nullopt)
        metadata.doi = doi;
    else
        metadata.doi = identifiers.doi;
    metadata.arxiv = identifiers.arxiv;
    if (resolution) metadata.source = resolution->source;
    return metadata;
}

std::string ZozuduPDFAddMetadata::titleFromFileName(const std::string& name) {
    auto stem = trimmingWhitespaceAndNewlines(std::filesystem::path(name).replace_extension().string());
    return stem.empty() ? name : stem;
}

std::string ZozuduPDFAddMetadata::itemType() const {
    if (arxiv) {
        if (!doi || lowercased(*doi).starts_with("10.48550/arxiv.")) return "preprint";
        return "journalArticle";
    }
    return doi ? "journalArticle" : "document";
}

}  // namespace quillar
