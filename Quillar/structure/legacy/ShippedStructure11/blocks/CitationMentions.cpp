#include "Quillar/structure/legacy/ShippedStructure11/blocks/CitationMentions.h"

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Quillar/citations/InTextCitation.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/CaptionLabel.h"
#include "Quillar/structure/legacy/ShippedStructure11/blocks/ReferenceIndex.h"

namespace quillar::ShippedStructure11::DocumentStructureEstimator {

namespace {

using CaptionIndex = std::map<std::string, std::string>;  // caption key → id of its first caption block
using LineKey = std::pair<std::int64_t, std::int64_t>;    // page index, start index

std::u16string_view slice(std::u16string_view text, TextRange range) {
    return text.substr(range.location, range.length);
}

double roundedToHundredths(double value) { return std::round(value * 100) / 100; }

CaptionIndex captionIndex(const std::vector<DocumentBlock>& blocks) {
    CaptionIndex index;
    for (const auto& block : blocks) {
        if (block.kind != DocumentBlockKind::caption || !block.text) continue;
        const std::u16string text = utf16(*block.text);
        for (const Regex* pattern : CaptionLabels::captionPatterns()) {
            auto match = pattern->firstMatch(text);
            if (!match || match->groups.size() + 1 < 3) continue;
            auto label = match->group(1), number = match->group(2);
            if (label && number)
                index.emplace(CaptionLabels::key(slice(text, *label), slice(text, *number)), block.id);
            break;
        }
    }
    return index;
}

// The lines of the reference list itself, which cite nothing.
std::set<LineKey> referenceLines(const std::vector<DocumentBlock>& blocks) {
    std::set<LineKey> keys;
    for (const auto& block : blocks)
        if (block.kind == DocumentBlockKind::reference)
            for (const auto& entry : block.lineMap) keys.emplace(entry.pageIndex, entry.pdfStartIndex);
    return keys;
}

// The box of the line's characters at `range` of its text, as stored: rounded, page counted from 1.
std::optional<AnnotationPosition> mentionBox(const Line& line, const platform::PDFPageText& page, TextRange range) {
    if (range.length == 0) return std::nullopt;
    const std::int64_t start = line.startCharacterIndex + std::int64_t(range.location);
    const std::int64_t end = start + std::int64_t(range.length) - 1;
    if (start < 0) return std::nullopt;
    const Rect bounds = page.selectionBounds(std::size_t(start), std::size_t(end));
    if (bounds.isNull() || !(bounds.width() > 0) || !(bounds.height() > 0)) return std::nullopt;
    return AnnotationPosition{{roundedToHundredths(bounds.minX()), roundedToHundredths(bounds.maxY())},
                              {roundedToHundredths(bounds.maxX()), roundedToHundredths(bounds.minY())},
                              line.pageIndex + 1};
}

void appendCaptionMentions(const Line& line, std::u16string_view text, const platform::PDFPageText& page,
                           const CaptionIndex& captions, std::vector<DocumentCitationMention>& mentions) {
    for (const Regex* pattern : {&CaptionLabels::latinMentionPattern(), &CaptionLabels::cjkMentionPattern(),
                                 &CaptionLabels::arabicHebrewMentionPattern()}) {
        for (const auto& match : pattern->matches(text)) {
            auto label = match.group(1), number = match.group(2);
            if (match.groups.size() + 1 < 3 || !label || !number) continue;
            auto target = captions.find(CaptionLabels::key(slice(text, *label), slice(text, *number)));
            if (target == captions.end()) continue;
            if (auto box = mentionBox(line, page, match.range))
                mentions.push_back({*box, target->second, utf8(slice(text, match.range)),
                                    DocumentCitationMention::Kind::caption});
        }
    }
}

void appendReferenceMentions(const Line& line, std::u16string_view text, const platform::PDFPageText& page,
                             const ReferenceIndex& references, std::vector<DocumentCitationMention>& mentions) {
    for (const auto& citation : InTextCitation::parseBracketed(text)) {
        for (auto number : citation.numbers) {
            auto entry = references.byNumber.find(number);
            if (entry == references.byNumber.end()) continue;
            if (auto box = mentionBox(line, page, citation.range))
                mentions.push_back(
                    {*box, entry->second.blockId, citation.text, DocumentCitationMention::Kind::reference});
            break;
        }
    }
}

}  // namespace

std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines,
                                                      const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const PageTextSource& pages) {
    const CaptionIndex captions = captionIndex(blocks);
    const ReferenceIndex references = referenceIndex(blocks);
    const bool hasReferenceList = !references.entries.empty();
    if (captions.empty() && !hasReferenceList) return {};
    const std::set<LineKey> listLines = hasReferenceList ? referenceLines(blocks) : std::set<LineKey>{};

    std::vector<DocumentCitationMention> mentions;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        if (roles[i] != LineRole::heading && roles[i] != LineRole::paragraph) continue;
        const Line& line = lines[i];
        const platform::PDFPageText* page = pages ? pages(line.pageIndex) : nullptr;
        if (!page) continue;
        const std::u16string text = utf16(line.text);
        appendCaptionMentions(line, text, *page, captions, mentions);
        if (hasReferenceList && !listLines.contains({line.pageIndex, line.startCharacterIndex}))
            appendReferenceMentions(line, text, *page, references, mentions);
    }
    return mentions;
}

}  // namespace quillar::ShippedStructure11::DocumentStructureEstimator
