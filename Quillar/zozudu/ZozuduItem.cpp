#include "Quillar/zozudu/ZozuduItem.h"

#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

std::string displayName(const ZozuduItem::Creator& creator) {
    if (present(creator.name)) return *creator.name;
    if (present(creator.lastName) && present(creator.firstName)) return *creator.lastName + ", " + *creator.firstName;
    if (present(creator.lastName)) return *creator.lastName;
    if (present(creator.firstName)) return *creator.firstName;
    return {};
}

std::u16string cut(std::u16string_view text, const Regex& pattern) {
    return pattern.replacingMatches(text, u"");
}

}  // namespace

std::vector<std::string> ZozuduItem::authorNames() const {
    bool anyAuthor = false;
    for (const auto& creator : creators) anyAuthor = anyAuthor || creator.creatorType == "author";
    std::vector<std::string> names;
    for (const auto& creator : creators) {
        if (anyAuthor && creator.creatorType != "author") continue;
        if (auto name = displayName(creator); !name.empty()) names.push_back(std::move(name));
    }
    return names;
}

std::optional<int> ZozuduItem::year() const {
    static const Regex pattern(std::string_view(R"(\b((?:19|20)\d{2})\b)"));
    if (!date) return std::nullopt;
    const auto text = utf16(*date);
    auto match = pattern.firstMatch(text);
    if (!match) return std::nullopt;
    const auto range = *match->group(1);
    return std::stoi(utf8(std::u16string_view(text).substr(range.location, range.length)));
}

std::optional<std::string> ZozuduItem::doiWithoutResolver() const {
    static const Regex secure(std::string_view("https://doi.org/"), Regex::caseInsensitive | Regex::ignoreMetacharacters);
    static const Regex plain(std::string_view("http://doi.org/"), Regex::caseInsensitive | Regex::ignoreMetacharacters);
    if (!present(doi)) return std::nullopt;
    return utf8(cut(cut(trimmingWhitespaceAndNewlines(utf16(*doi)), secure), plain));
}

std::optional<std::string> ZozuduItem::arxivID() const {
    static const Regex link(std::string_view(R"(arxiv\.org/(?:abs|pdf)/[0-9]{4}\.[0-9]{4,5}(?:v[0-9]+)?)"),
                            Regex::caseInsensitive);
    static const Regex linkPrefix(std::string_view(R"(arxiv\.org/(?:abs|pdf)/)"), Regex::caseInsensitive);
    static const Regex version(std::string_view(R"(v\d+$)"));
    static const Regex label(std::string_view(R"(arxiv:\s*([0-9]{4}\.[0-9]{4,5}))"), Regex::caseInsensitive);
    static const Regex labelWord(std::string_view("arxiv:"), Regex::caseInsensitive | Regex::ignoreMetacharacters);
    for (const auto* field : {&extra, &url, &doi}) {
        if (!*field) continue;
        const auto text = utf16(**field);
        if (auto match = link.firstMatch(text)) {
            auto found = std::u16string_view(text).substr(match->range.location, match->range.length);
            return utf8(cut(cut(found, linkPrefix), version));
        }
        if (auto match = label.firstMatch(text)) {
            auto found = std::u16string_view(text).substr(match->range.location, match->range.length);
            return utf8(trimmingWhitespaceAndNewlines(cut(found, labelWord)));
        }
    }
    return std::nullopt;
}

}  // namespace quillar
