#include "Quillar/structure/estimator/blocks/CitationMentions.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "Quillar/citations/InTextCitation.h"
#include "Quillar/citations/ReferenceEntry.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/pdf/CaptionLabelPatterns.h"
#include "Quillar/structure/estimator/blocks/LineContinuation.h"
#include "Quillar/structure/model/CaptionLabel.h"

namespace quillar::DocumentStructureEstimator {

namespace {

std::u16string_view slice(std::u16string_view text, TextRange range) {
    return text.substr(range.location, range.length);
}

std::map<std::string, std::string> captionBlocksByKey(const std::vector<DocumentBlock>& blocks) {
    std::map<std::string, std::string> captions;
    for (const auto& block : blocks) {
        if (block.kind != DocumentBlockKind::caption || !block.text) continue;
        if (auto match = captionLineMatch(utf16(*block.text))) captions.emplace(match->key, block.id);  // first wins
    }
    return captions;
}

std::set<std::pair<std::int64_t, std::int64_t>> referenceLinePlaces(const std::vector<DocumentBlock>& blocks) {
    std::set<std::pair<std::int64_t, std::int64_t>> places;
    for (const auto& block : blocks)
        if (block.kind == DocumentBlockKind::reference)
            for (const auto& line : block.lineMap) places.emplace(line.pageIndex, line.pdfStartIndex);
    return places;
}

// The box of a stretch of a line's text on its page. Spaces the estimator inserted into the line are not in the
// page text, so those before the stretch move its start back and those inside shorten it.
std::optional<AnnotationPosition> locate(const Line& line, TextRange range, const PageTextBounds& pages) {
    std::int64_t before = 0, inside = 0;
    for (auto position : line.insertedSpaces) {
        if (position < std::int64_t(range.location)) ++before;
        else if (position < std::int64_t(range.end())) ++inside;
    }
    const std::int64_t length = std::int64_t(range.length) - inside;
    if (length <= 0) return std::nullopt;
    const std::int64_t first = line.startCharacterIndex + std::int64_t(range.location) - before;
    if (first < 0) return std::nullopt;
    auto bounds = pages(line.pageIndex, first, first + length - 1);
    if (!bounds || bounds->isNull() || !(bounds->width() > 0) || !(bounds->height() > 0)) return std::nullopt;
    return roundedQuad(*bounds, line.pageIndex);
}

// The stretch of a label mention that names a caption: the whole mention, or, for a dotted number whose caption
// exists only for its first part (Table 2 for Table 2.1), the label up to that part.
std::optional<std::pair<TextRange, std::string>> captionTarget(std::u16string_view text, const Regex::Match& match,
                                                               const std::map<std::string, std::string>& captions) {
    auto word = match.group(1), number = match.group(2);
    if (!word || !number) return std::nullopt;
    const std::string key = captionKey(slice(text, *word), slice(text, *number));
    if (auto found = captions.find(key); found != captions.end()) return std::pair{match.range, found->second};
    auto shorter = parseKeyNumber(key);
    const auto numberText = slice(text, *number);
    const auto dot = numberText.find(u'.');
    if (!shorter || dot == std::u16string_view::npos) return std::nullopt;
    auto found = captions.find(*shorter);
    if (found == captions.end()) return std::nullopt;
    const std::size_t end = number->location + dot;
    return std::pair{TextRange{match.range.location, end - match.range.location}, found->second};
}

}  // namespace

std::optional<Rect> DocumentTextBounds::operator()(std::int64_t pageIndex, std::int64_t first, std::int64_t last) {
    if (pageIndex < 0 || std::size_t(pageIndex) >= document_.pageCount()) return std::nullopt;
    auto found = texts_.find(pageIndex);
    if (found == texts_.end()) {
        try {
            found = texts_.emplace(pageIndex, document_.page(std::size_t(pageIndex)).text()).first;
        } catch (const std::exception&) {
            return std::nullopt;  // a page the layer cannot read locates nothing
        }
    }
    if (first < 0 || last < first) return Rect::null();
    return found->second.selectionBounds(std::size_t(first), std::size_t(last));
}

std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const PageTextBounds& pages) {
    const auto captions = captionBlocksByKey(blocks);
    const auto references = ReferenceEntry::parse(blocks);
    if (captions.empty() && references.entries.empty()) return {};
    const auto referenceLines = referenceLinePlaces(blocks);
    const std::vector<const Regex*> mentionPatterns{&CaptionLabelPatterns::anyCaseLabelRegex(),
                                                    &CaptionLabelPatterns::cjkLabelRegex(),
                                                    &CaptionLabelPatterns::rtlLabelRegex()};

    std::vector<DocumentCitationMention> mentions;
    for (std::size_t i = 0; i < lines.size() && i < roles.size(); ++i) {
        const Line& line = lines[i];
        if ((roles[i] != LineRole::heading && roles[i] != LineRole::paragraph) || line.verbatimRun) continue;
        if (!captions.empty()) {
            for (const Regex* pattern : mentionPatterns) {
                for (const auto& match : pattern->matches(line.text)) {
                    auto target = captionTarget(line.text, match, captions);
                    if (!target) continue;
                    auto quad = locate(line, target->first, pages);
                    if (!quad) continue;
                    mentions.push_back({*quad, target->second, utf8(slice(line.text, target->first)),
                                        DocumentCitationMention::Kind::caption});
                }
            }
        }
        if (references.entries.empty() || referenceLines.contains({line.pageIndex, line.startCharacterIndex})) continue;
        for (const auto& citation : InTextCitation::parseBracketed(line.text)) {
            auto entry = std::find_if(citation.numbers.begin(), citation.numbers.end(),
                                      [&](std::int64_t n) { return references.byNumber.contains(n); });
            if (entry == citation.numbers.end()) continue;
            auto quad = locate(line, citation.range, pages);
            if (!quad) continue;
            mentions.push_back({*quad, references.byNumber.at(*entry).blockId, citation.text,
                                DocumentCitationMention::Kind::reference});
        }
    }
    return mentions;
}

std::vector<DocumentCitationMention> citationMentions(const std::vector<Line>& lines, const std::vector<LineRole>& roles,
                                                      const std::vector<DocumentBlock>& blocks,
                                                      const platform::PDFDocument& document) {
    DocumentTextBounds bounds(document);
    return citationMentions(lines, roles, blocks, std::ref(bounds));
}

}  // namespace quillar::DocumentStructureEstimator
