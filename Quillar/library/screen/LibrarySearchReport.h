#pragma once
// How a finished library search is reported: its kind (a DOI, one of the library's tags or keywords, or plain
// text) and its number of words.
#include <cstdint>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteDocument.h"
#include "Quillar/telemetry/QuillarAnalytics.h"

namespace quillar {

class LibrarySearchReport {
public:
    // The whole query, in any letter case: an optional "doi:" or resolver address ("http(s)://", "dx." or not,
    // "doi.org/"), then "10.", 4 to 9 digits, a slash and one or more non-space characters.
    static bool isDOI(const std::string& query);
    // doi when the query is a DOI; else tag when it equals a tag or keyword of one of the documents, in any letter
    // case; else text.
    static QuillarAnalytics::LibrarySearchKind kind(const std::string& query,
                                                    const std::vector<RemoteDocument>& documents);
    // The pieces of the query between white space, empty ones left out.
    static std::int64_t wordCount(const std::string& query);
    // Sends the pending search once (see QuillarAnalytics::takeLibrarySearchToReport); false when nothing was sent.
    static bool reportFinishedSearch(const std::vector<RemoteDocument>& documents);
};

}  // namespace quillar
