#pragma once
// What the system reads from a Zozudu item's free-text "extra" field. So far the citation count that travels with a
// library document and is stored in the catalogue; reading the extra text itself comes with the Zozudu client.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Quillar/foundation/records/RecordFields.h"

namespace quillar {

struct ZozuduExtraField {
    // A citation count and, when the line named one, where it comes from. JSON {"count": n, "source": "…"}, the
    // source written only when known.
    struct CitationCount {
        std::int64_t count = 0;
        std::optional<std::string> source;
    };
};

bool operator==(const ZozuduExtraField::CitationCount& a, const ZozuduExtraField::CitationCount& b);
std::size_t hashValue(const ZozuduExtraField::CitationCount& count);

constexpr auto recordFields(std::type_identity<ZozuduExtraField::CitationCount>) {
    using R = ZozuduExtraField::CitationCount;
    return std::tuple{recordField("count", &R::count), recordField("source", &R::source)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::ZozuduExtraField::CitationCount)
