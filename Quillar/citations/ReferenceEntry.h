#pragma once
// One entry of a paper's reference list as read from a reference block's text: its number label, first author,
// year, title, DOI and arXiv identifier. Every field comes from fixed patterns applied to the text alone.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/structure/model/DocumentBlock.h"

namespace quillar {

struct ParsedReferences;

struct ReferenceEntry {
    std::string blockId;
    std::optional<std::int64_t> number;
    std::optional<std::string> firstAuthorSurname;
    std::optional<std::int64_t> year;
    std::optional<std::string> title;
    std::optional<std::string> doi;
    std::optional<std::string> arxiv;
    std::string rawText;  // the block text trimmed of white space and line breaks

    // The number of a leading label "[12]", "(12)", or "12." / "12)" followed by white space; one to three ASCII
    // digits.
    static std::optional<std::int64_t> leadingNumber(std::u16string_view text);
    // The text without such a label (and the white space after it), trimmed of spaces and tabs.
    static std::u16string strippingLeadingLabel(std::u16string_view text);
    // The title of an entry body: a quoted text of 6 to 300 characters, else the sentence after a parenthesised
    // year, else the sentence after the author list; cleaned of line-end hyphens and runs of white space, and
    // counted only with more than 5 characters.
    static std::optional<std::string> extractTitle(std::u16string_view body);
    // The DOI of an entry text, joined across line breaks, without trailing punctuation, lower-cased; none for 8
    // characters or fewer.
    static std::optional<std::string> extractDOI(std::u16string_view text);

    // The entries of a paper's reference blocks in reading order (blocks whose trimmed text has fewer than 8
    // characters give none), and the table by label number: the first entry with a number wins; when no entry has
    // one, every entry stands under its 1-based position. Fields no extractor fills yet stay absent.
    static ParsedReferences parse(const std::vector<DocumentBlock>& blocks);
};

struct ParsedReferences {
    std::vector<ReferenceEntry> entries;
    std::map<std::int64_t, ReferenceEntry> byNumber;
};

bool operator==(const ReferenceEntry& a, const ReferenceEntry& b);
std::size_t hashValue(const ReferenceEntry& entry);

constexpr auto recordFields(std::type_identity<ReferenceEntry>) {
    using R = ReferenceEntry;
    return std::tuple{recordField("blockId", &R::blockId),
                      recordField("number", &R::number),
                      recordField("firstAuthorSurname", &R::firstAuthorSurname),
                      recordField("year", &R::year),
                      recordField("title", &R::title),
                      recordField("doi", &R::doi),
                      recordField("arxiv", &R::arxiv),
                      recordField("rawText", &R::rawText)};
}

}  // namespace quillar

QUILLAR_RECORD_STD_HASH(quillar::ReferenceEntry)
