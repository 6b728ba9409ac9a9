#include "Quillar/library/screen/LibrarySearchReport.h"

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

const Regex& doiPattern() {
    static const Regex pattern(std::string_view(R"(^(?:doi:|https?://(?:dx\.)?doi\.org/)?10\.\d{4,9}/\S+$)"),
                               Regex::caseInsensitive);
    return pattern;
}

}  // namespace

bool LibrarySearchReport::isDOI(const std::string& query) { return doiPattern().hasMatch(utf16(query)); }

QuillarAnalytics::LibrarySearchKind LibrarySearchReport::kind(const std::string& query,
                                                             const std::vector<RemoteDocument>& documents) {
    using Kind = QuillarAnalytics::LibrarySearchKind;
    if (isDOI(query)) return Kind::doi;
    const auto folded = caseFolded(query);
    for (const auto& document : documents) {
        for (const auto* texts : {&document.tags, &document.keywords})
            for (const auto& text : *texts)
                if (caseFolded(text) == folded) return Kind::tag;
    }
    return Kind::text;
}

std::int64_t LibrarySearchReport::wordCount(const std::string& query) {
    std::int64_t words = 0;
    bool inWord = false;
    for (const char32_t scalar : scalars(utf16(query))) {
        const bool space = isWhitespaceOrNewlineScalar(scalar);
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

bool LibrarySearchReport::reportFinishedSearch(const std::vector<RemoteDocument>& documents) {
    const auto pending = QuillarAnalytics::takeLibrarySearchToReport();
    if (!pending) return false;
    QuillarAnalytics::trackLibrarySearch(kind(pending->query, documents), wordCount(pending->query), pending->hits);
    return true;
}

}  // namespace quillar
