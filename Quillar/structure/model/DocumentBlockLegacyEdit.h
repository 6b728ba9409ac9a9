#pragma once
// A place where a line's text differs from the text that an earlier line-joining rule produced.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct DocumentBlockLegacyEdit {
    std::int64_t at = 0;      // where the differing run starts, in UTF-16 units within the line's own text
    std::int64_t length = 0;  // UTF-16 units of the current text that the run covers
    std::string was;          // what the earlier text held there
};

bool operator==(const DocumentBlockLegacyEdit& a, const DocumentBlockLegacyEdit& b);
std::size_t hashValue(const DocumentBlockLegacyEdit& edit);

constexpr auto recordFields(std::type_identity<DocumentBlockLegacyEdit>) {
    using R = DocumentBlockLegacyEdit;
    return std::tuple{recordField("at", &R::at), recordField("length", &R::length), recordField("was", &R::was)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::DocumentBlockLegacyEdit)
