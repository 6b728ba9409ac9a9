#include "Quillar/structure/estimator/blocks/BlockPassOperations.h"

#include <algorithm>

#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/structure/estimator/classification/ReferencePatterns.h"
#include "Quillar/structure/estimator/text/SectionNumbers.h"

namespace quillar::DocumentStructureEstimator {

namespace {

// How far a reference number may run ahead of the last one: [8] still follows [2], [9] no longer does.
constexpr std::int64_t maximumReferenceStep = 6;

}  // namespace

std::optional<ReferenceLabel> referenceLabel(std::u16string_view text) {
    auto match = referenceNumberPattern().firstMatch(text);
    if (!match) return std::nullopt;
    for (std::size_t group = 1; group <= 4; ++group) {
        auto range = match->group(group);
        if (!range) continue;
        std::int64_t number = 0;
        for (char16_t digit : text.substr(range->location, range->length)) number = number * 10 + (digit - u'0');
        return ReferenceLabel{int(group), number};
    }
    return std::nullopt;
}

std::optional<bool> fillsColumn(std::size_t index, const std::vector<Line>& lines) {
    const Line& line = lines[index];
    if (!(line.columnWidth > 0)) return std::nullopt;
    return line.right() - line.left() >= 0.8 * line.columnWidth;
}

std::vector<std::size_t> nextBodyLineIndices(std::size_t start, bool includingStart, std::size_t limit,
                                             std::size_t end, const std::vector<LineRole>& roles) {
    std::vector<std::size_t> found;
    end = std::min(end, roles.size());
    for (std::size_t i = includingStart ? start : start + 1; i < end && found.size() < limit; ++i) {
        if (roles[i] != LineRole::headerFooter) found.push_back(i);
    }
    return found;
}

bool continuesReferenceNumbering(const ReferenceLabel& label, const std::optional<ReferenceSequence>& sequence) {
    if (!sequence) return false;
    return label.style == sequence->style && label.number > sequence->lastNumber &&
           label.number <= sequence->lastNumber + maximumReferenceStep;
}

DocumentBlockLine listingBlockLine(std::size_t position, const Line& line, const ListingText& listing) {
    std::int64_t pdfCharacters = std::int64_t(line.text.size()) - std::int64_t(line.insertedSpaces.size());
    std::vector<std::int64_t> spaces =
        position < listing.lineInsertedSpaces.size() ? listing.lineInsertedSpaces[position] : std::vector<std::int64_t>{};
    std::int64_t length = position < listing.lineLengths.size() ? listing.lineLengths[position] : 0;

    DocumentBlockLine entry;
    bool exact = false;
    if (pdfCharacters < length - std::int64_t(spaces.size())) {
        std::int64_t end = pdfCharacters + std::int64_t(spaces.size());
        while (!spaces.empty() && spaces.back() >= end) {
            spaces.pop_back();
            --end;
        }
        entry.utf16Length = std::max<std::int64_t>(end, 0);
    } else {
        entry.utf16Length = std::max<std::int64_t>(length, 0);
        exact = position < listing.lineIsExact.size() && listing.lineIsExact[position];
    }
    if (!spaces.empty()) entry.insertedSpaces = spaces;
    entry.pageIndex = line.pageIndex;
    entry.pdfStartIndex = line.startCharacterIndex;
    entry.blockTextOffset = position < listing.lineOffsets.size() ? listing.lineOffsets[position] : 0;
    if (line.fontSize > 0) entry.fontSize = line.fontSize;
    if (!exact) entry.pdfLength = std::max<std::int64_t>(pdfCharacters, 0);
    return entry;
}

std::string nextBlockId(std::int64_t& counter) {
    ++counter;
    return "block-" + std::to_string(counter);
}

void closeOutlineLevels(std::size_t level, OutlineStack& stack, std::vector<DocumentOutlineNode>& roots) {
    while (stack.size() > level) {
        DocumentOutlineNode node = std::move(stack.back().second);
        stack.pop_back();
        if (stack.empty())
            roots.push_back(std::move(node));
        else
            stack.back().second.children.push_back(std::move(node));
    }
}

void settleLabelledLevels(std::vector<SizedOutlineEntry<DocumentOutlineNode>>& entries) {
    std::vector<std::size_t> unlevelled;
    std::vector<std::u16string> titles;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!std::get<1>(entries[i])) {
            unlevelled.push_back(i);
            titles.push_back(utf16(std::get<2>(entries[i]).title));
        }
    const auto kinds = sectionLabelKinds(std::vector<std::u16string_view>(titles.begin(), titles.end()));
    const bool both = std::count(kinds.begin(), kinds.end(), SectionLabel::roman) > 0 &&
                      std::count(kinds.begin(), kinds.end(), SectionLabel::letter) > 0;
    if (!both) return;
    for (std::size_t k = 0; k < unlevelled.size(); ++k)
        if (kinds[k]) std::get<1>(entries[unlevelled[k]]) = kinds[k] == SectionLabel::roman ? 0 : 1;
}

std::vector<SizedOutlineEntry<DocumentOutlineNode>> topLevelOutlineEntries(
    const std::vector<SizedOutlineEntry<DocumentOutlineNode>>& entries) {
    std::vector<SizedOutlineEntry<DocumentOutlineNode>> top;
    for (const auto& entry : entries) {
        if (!std::get<1>(entry)) top.push_back(entry);
    }
    return top;
}

}  // namespace quillar::DocumentStructureEstimator
