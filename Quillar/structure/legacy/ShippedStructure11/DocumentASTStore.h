#pragma once
// The wrapper in which a structure-version-11 AST is handed, as JSON text in memory, to the stale-structure
// reduction. It is never written to disk nor read back: there is no load or save here, only the envelope and its
// encoder.
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillar/structure/legacy/ShippedStructure11/DocumentAST.h"

namespace quillar::ShippedStructure11::DocumentASTStore {

struct Envelope {
    std::int64_t schemaVersion = 4;
    std::int64_t estimatorVersion = 11;
    std::int64_t normalizerVersion = 1;
    std::string contentSha1;
    TimePoint savedAt;
    DocumentAST ast;
};

constexpr auto recordFields(std::type_identity<Envelope>) {
    using R = Envelope;
    return std::tuple{recordField("schemaVersion", &R::schemaVersion),
                      recordField("estimatorVersion", &R::estimatorVersion),
                      recordField("normalizerVersion", &R::normalizerVersion),
                      recordField("contentSha1", &R::contentSha1),
                      recordField("savedAt", &R::savedAt),
                      recordField("ast", &R::ast)};
}

// The one encoder of version-11 envelopes: compact JSON, dates as numbers of milliseconds since 1970 (fractions
// allowed). Throws RecordCodingError when a real of the AST is NaN or infinite; nothing is produced then. Any thread.
std::string encode(const Envelope& envelope);
// The inverse, for checking what the encoder wrote; throws RecordCodingError.
Envelope decode(std::string_view json);

}  // namespace quillar::ShippedStructure11::DocumentASTStore
