#pragma once
// The document id a page ink document keeps for its variant: reading-mode ink is backed up and synced under the
// paper's document id with "#reading3", so its sidecar carries the suffix.
#include <optional>
#include <string>

#include "Quillar/ink/storage/InkStore.h"

namespace quillar {

// The id with "#reading3" appended for the reading variant, when it is present, not empty and not suffixed already;
// otherwise unchanged.
std::optional<std::string> variantDocumentId(const std::optional<std::string>& documentId, InkStore::Variant variant);

}  // namespace quillar
