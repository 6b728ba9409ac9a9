#pragma once
// A Zozudu library item as the web API sends it (the "data" of an answer row), as far as the library reads it, and
// the facts read out of its free-form fields.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/zozudu/ZozuduCreatorWrite.h"

namespace quillar {

struct ZozuduItem {
    using Creator = ZozuduCreatorWrite;

    std::string key;
    std::int64_t version = 0;
    std::optional<std::string> itemType;
    std::optional<std::string> title;
    std::vector<Creator> creators;
    std::optional<std::string> date;
    std::optional<std::string> doi;
    std::optional<std::string> url;
    std::optional<std::string> extra;
    std::optional<std::string> md5;  // of an attachment's file

    bool operator==(const ZozuduItem&) const = default;

    // Display names of the authors (all creators when none is an author), "Last, First" where both are known;
    // empty names left out.
    std::vector<std::string> authorNames() const;
    // The first year 1900–2099 standing as a word in the date.
    std::optional<int> year() const;
    // The DOI field trimmed and without the resolver's address; none when the field is missing or empty.
    std::optional<std::string> doiWithoutResolver() const;
    // A new-style arXiv identifier from the Extra field, the URL or the DOI, in that order, without its version.
    std::optional<std::string> arxivID() const;
};

}  // namespace quillar
