#include "Quillar/citations/InTextCitation.h"

#include <functional>
#include <optional>
#include <set>

#include "Quillar/foundation/text/Regex.h"

namespace quillar {

namespace {

constexpr std::size_t maximumNumbers = 30;

bool isSeparatorSpace(char16_t unit) {
    // The tab and the Unicode space separators, no line breaks.
    return unit == u'\t' || unit == u' ' || unit == u'\u00A0' || unit == u'\u1680' ||
           (unit >= u'\u2000' && unit <= u'\u200A') || unit == u'\u202F' || unit == u'\u205F' || unit == u'\u3000';
}

std::u16string_view trimmed(std::u16string_view text) {
    while (!text.empty() && isSeparatorSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSeparatorSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::u16string_view> split(std::u16string_view text, std::u16string_view separators) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && separators.find(text[i]) == std::u16string_view::npos) continue;
        if (i > start) pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

// ASCII digits only: other decimal digits match the pattern but are not read.
std::optional<std::int64_t> asciiInteger(std::u16string_view digits) {
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : digits) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

}  // namespace

std::vector<std::int64_t> InTextCitation::expandNumberList(std::u16string_view body) {
    std::vector<std::int64_t> numbers;
    for (auto piece : split(body, u",;")) {
        std::vector<std::u16string_view> ends;
        for (auto part : split(trimmed(piece), u"-\u2013\u2014"))
            if (auto end = trimmed(part); !end.empty()) ends.push_back(end);
        if (ends.size() == 1) {
            if (auto number = asciiInteger(ends[0])) numbers.push_back(*number);
        } else if (ends.size() == 2) {
            auto first = asciiInteger(ends[0]), last = asciiInteger(ends[1]);
            if (!first || !last || *last < *first || *last - *first > std::int64_t(maximumNumbers) - 1) continue;
            for (std::int64_t n = *first; n <= *last; ++n) numbers.push_back(n);
        }
    }
    std::set<std::int64_t> seen;
    std::vector<std::int64_t> unique;
    for (auto n : numbers)
        if (seen.insert(n).second) unique.push_back(n);
    return unique;
}

std::vector<InTextCitation> InTextCitation::parseBracketed(std::u16string_view text) {
    static const Regex pattern{u"\\[(\\d{1,3}(?:\\s*[,;]\\s*\\d{1,3}|\\s*[-\u2013\u2014]\\s*\\d{1,3})*)\\]"};
    std::vector<InTextCitation> citations;
    for (const auto& match : pattern.matches(text)) {
        auto body = match.group(1);
        if (!body) continue;
        auto numbers = expandNumberList(text.substr(body->location, body->length));
        if (numbers.empty() || numbers.size() > maximumNumbers) continue;
        citations.push_back(
            {match.range, std::move(numbers), utf8(text.substr(match.range.location, match.range.length))});
    }
    return citations;
}

std::size_t hashValue(const InTextCitation& citation) {
    std::size_t seed = std::hash<std::size_t>{}(citation.range.location) * 31 + citation.range.length;
    for (auto n : citation.numbers) seed = seed * 1000003 ^ std::hash<std::int64_t>{}(n);
    return seed ^ (std::hash<std::string>{}(citation.text) << 1);
}

}  // namespace quillar
