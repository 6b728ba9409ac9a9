#include "Quillar/ink/document/VariantDocumentId.h"

namespace quillar {

std::optional<std::string> variantDocumentId(const std::optional<std::string>& documentId, InkStore::Variant variant) {
    constexpr std::string_view suffix = "#reading3";
    if (variant != InkStore::Variant::reading || !documentId || documentId->empty() || documentId->ends_with(suffix))
        return documentId;
    return *documentId + std::string(suffix);
}

}  // namespace quillar
