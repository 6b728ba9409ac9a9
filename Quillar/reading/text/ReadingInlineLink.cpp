#include "Quillar/reading/text/ReadingInlineLink.h"

#include <algorithm>

#include "Quillar/foundation/records/Hasher.h"
#include "Quillar/foundation/text/Regex.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/reading/text/ReadingLinkURL.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar {
namespace {

// Case-sensitive on purpose: "EQ." in capitals is not taken for an equation reference.
const Regex& equationRegex() {
    static const Regex regex(u"\\b(Eqs?\\.?|Equations?|eqs?\\.?|equations?)\\s*\\(?(\\d+[a-z]?)\\)?");
    return regex;
}

std::u16string_view slice(std::u16string_view text, const TextRange& range) {
    return text.substr(range.location, range.length);
}

std::string trimmedEquationNumber(std::string_view number) {
    const auto isTrimmed = [](char c) { return c == '(' || c == ')' || c == ' '; };
    std::size_t from = 0, to = number.size();
    while (from < to && isTrimmed(number[from])) ++from;
    while (to > from && isTrimmed(number[to - 1])) --to;
    return std::string(number.substr(from, to - from));
}

}  // namespace

ReadingInlineLink::Targets ReadingInlineLink::figureTargets(const std::vector<ReadingBlock>& blocks) {
    Targets targets;
    for (const auto& block : blocks) {
        if (block.kind == ReadingBlockKind::displayEquation && block.equationNumber) {
            const std::string number = trimmedEquationNumber(*block.equationNumber);
            if (!number.empty()) targets.try_emplace("equation-" + number, block.id);
        } else if ((block.kind == ReadingBlockKind::figure || block.kind == ReadingBlockKind::table) &&
                   block.captionText) {
            const std::u16string caption = utf16(*block.captionText);
            for (const Regex* pattern : CaptionLabelPatterns::lineStartRegexes()) {
                if (pattern->numberOfCaptureGroups() < 2) continue;
                const auto match = pattern->firstMatch(caption);
                if (!match) continue;
                const auto word = match->group(1), number = match->group(2);
                if (!word || !number) continue;
                targets.try_emplace(captionKey(slice(caption, *word), slice(caption, *number)), block.id);
                break;
            }
        }
    }
    return targets;
}

std::vector<ReadingInlineLink> ReadingInlineLink::figureLinks(std::u16string_view text, const Targets& targets) {
    std::vector<ReadingInlineLink> links;
    if (targets.empty() || text.empty()) return links;
    const Regex* referencePatterns[] = {&CaptionLabelPatterns::anyCaseLabelRegex(),
                                        &CaptionLabelPatterns::cjkLabelRegex(), &CaptionLabelPatterns::rtlLabelRegex()};
    for (const Regex* pattern : referencePatterns) {
        for (const auto& match : pattern->matches(text)) {
            const auto word = match.group(1), number = match.group(2);
            if (!word || !number) continue;
            const std::u16string_view numberText = slice(text, *number);
            const std::string key = captionKey(slice(text, *word), numberText);
            const auto start = std::int64_t(match.range.location);
            if (const auto target = targets.find(key); target != targets.end()) {
                links.push_back({start, std::int64_t(match.range.end()), Destination::block(target->second, 0)});
                continue;
            }
            // "Fig. 3.2" with only figure 3 known links "Fig. 3" to it.
            const auto stop = numberText.find(u'.');
            if (stop == std::u16string_view::npos) continue;
            const auto firstLevel = parseKeyNumber(key);
            if (!firstLevel) continue;
            if (const auto target = targets.find(*firstLevel); target != targets.end())
                links.push_back({start, std::int64_t(number->location + stop), Destination::block(target->second, 0)});
        }
    }
    for (const auto& match : equationRegex().matches(text)) {
        const auto number = match.group(2);
        if (!number) continue;
        const auto target = targets.find("equation-" + utf8(slice(text, *number)));
        if (target != targets.end())
            links.push_back({std::int64_t(match.range.location), std::int64_t(match.range.end()),
                             Destination::block(target->second, 0)});
    }
    sortByStart(links);
    return links;
}

void ReadingInlineLink::sortByStart(std::vector<ReadingInlineLink>& links) {
    std::stable_sort(links.begin(), links.end(),
                     [](const ReadingInlineLink& a, const ReadingInlineLink& b) { return a.start < b.start; });
}

std::optional<std::string> ReadingInlineLink::figureURL(std::string_view id, std::int64_t characterIndex) {
    return ReadingLinkURL::figureURL(id, characterIndex);
}

std::optional<std::string> ReadingInlineLink::figureBlockID(std::string_view url) {
    return ReadingLinkURL::figureBlockID(url);
}

std::int64_t ReadingInlineLink::figureCharacterIndex(std::string_view url) {
    return ReadingLinkURL::figureCharacterIndex(url);
}

std::size_t hashValue(const ReadingInlineLink::Destination& destination) {
    Hasher hasher;
    hasher.combine(std::uint64_t(destination.value.index()));
    if (const auto* block = std::get_if<ReadingInlineLink::Destination::Block>(&destination.value)) {
        hasher.combine(block->id);
        hasher.combine(std::uint64_t(block->characterIndex));
    } else {
        hasher.combine(std::get<ReadingInlineLink::Destination::Citation>(destination.value).label);
    }
    return hasher.finalize();
}

std::size_t hashValue(const ReadingInlineLink& link) {
    Hasher hasher;
    hasher.combine(std::uint64_t(link.start));
    hasher.combine(std::uint64_t(link.end));
    hasher.combine(std::uint64_t(hashValue(link.destination)));
    return hasher.finalize();
}

}  // namespace quillar
