#include "Quillar/citations/InTextCitation.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "Quillar/foundation/records/Hasher.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/foundation/text/TextTrimming.h"

namespace quillar {

namespace {

constexpr std::size_t mostNumbers = 30;

const Regex& bracketedCitationPattern() {
    static const Regex pattern{u"\\[(\\d{1,3}(?:\\s*[,;]\\s*\\d{1,3}|\\s*[-–—]\\s*\\d{1,3})*)\\]"};
    return pattern;
}

// The non-empty pieces of a text between any of the separator units.
std::vector<std::u16string_view> splitAtAny(std::u16string_view text, std::u16string_view separators) {
    std::vector<std::u16string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && separators.find(text[i]) == std::u16string_view::npos) continue;
        if (i > start) pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

// A decimal number of ASCII digits and nothing else.
std::optional<std::int64_t> parsedNumber(std::u16string_view text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char16_t unit : text) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return value;
}

void appendPiece(std::u16string_view piece, std::vector<std::int64_t>& numbers) {
    const std::u16string trimmed = trimmingWhitespace(piece);
    std::vector<std::u16string> parts;
    for (auto part : splitAtAny(trimmed, u"-–—")) parts.push_back(trimmingWhitespace(part));
    if (parts.size() == 1) {
        if (auto number = parsedNumber(parts[0])) numbers.push_back(*number);
        return;
    }
    if (parts.size() != 2) return;
    auto first = parsedNumber(parts[0]), last = parsedNumber(parts[1]);
    if (!first || !last || *last < *first || *last - *first > std::int64_t(mostNumbers) - 1) return;
    for (std::int64_t number = *first; number <= *last; ++number) numbers.push_back(number);
}

}  // namespace

std::vector<std::int64_t> InTextCitation::expandNumberList(std::u16string_view body) {
    std::vector<std::int64_t> numbers;
    for (auto piece : splitAtAny(body, u",;")) appendPiece(piece, numbers);
    std::vector<std::int64_t> unique;
    std::unordered_set<std::int64_t> seen;
    for (auto number : numbers)
        if (seen.insert(number).second) unique.push_back(number);
    return unique;
}

std::vector<InTextCitation> InTextCitation::parseBracketed(std::u16string_view text) {
    std::vector<InTextCitation> citations;
    for (const auto& match : bracketedCitationPattern().matches(text)) {
        auto body = match.group(1);
        if (!body) continue;
        auto numbers = expandNumberList(text.substr(body->location, body->length));
        if (numbers.empty() || numbers.size() > mostNumbers) continue;
        citations.push_back({match.range, std::move(numbers),
                             utf8(text.substr(match.range.location, match.range.length))});
    }
    return citations;
}

std::vector<InTextCitation> InTextCitation::parseBracketed(std::string_view utf8Text) {
    return parseBracketed(utf16(utf8Text));
}

std::size_t hashValue(const InTextCitation& citation) {
    Hasher hasher;
    hasher.combine(std::uint64_t(citation.range.location));
    hasher.combine(std::uint64_t(citation.range.length));
    hasher.combine(std::uint64_t(citation.numbers.size()));
    for (auto number : citation.numbers) hasher.combine(std::uint64_t(number));
    hasher.combine(citation.text);
    return hasher.finalize();
}

}  // namespace quillar
