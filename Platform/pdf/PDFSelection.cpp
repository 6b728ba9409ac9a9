#include "Platform/pdf/PDFSelection.h"

#include <unicode/ustring.h>

#include <algorithm>

namespace quillar::platform {

namespace {

// Sorted, clipped to `length`, joined where they overlap or touch, without empty ones.
std::vector<PDFTextRange> normalised(std::vector<PDFTextRange> ranges, std::size_t length) {
    std::vector<PDFTextRange> clipped;
    for (PDFTextRange range : ranges) {
        if (range.location >= length || range.length == 0) continue;
        range.length = std::min(range.length, length - range.location);
        clipped.push_back(range);
    }
    std::sort(clipped.begin(), clipped.end(),
              [](const PDFTextRange& a, const PDFTextRange& b) { return a.location < b.location; });
    std::vector<PDFTextRange> joined;
    for (const PDFTextRange& range : clipped) {
        if (!joined.empty() && range.location <= joined.back().end()) {
            const std::size_t end = std::max(joined.back().end(), range.end());
            joined.back().length = end - joined.back().location;
        } else {
            joined.push_back(range);
        }
    }
    return joined;
}

}  // namespace

PDFSelection::PDFSelection(std::size_t pageIndex, std::shared_ptr<const PDFPageText> text,
                           std::vector<PDFTextRange> ranges) {
    if (!text) return;
    auto kept = normalised(std::move(ranges), text->characters.size());
    if (!kept.empty()) pages_.push_back({pageIndex, std::move(text), std::move(kept)});
}

const PDFSelection::Page* PDFSelection::find(std::size_t pageIndex) const {
    auto found = std::lower_bound(pages_.begin(), pages_.end(), pageIndex,
                                  [](const Page& page, std::size_t index) { return page.index < index; });
    return found != pages_.end() && found->index == pageIndex ? &*found : nullptr;
}

std::vector<std::size_t> PDFSelection::pages() const {
    std::vector<std::size_t> result;
    for (const Page& page : pages_) result.push_back(page.index);
    return result;
}

std::vector<PDFTextRange> PDFSelection::ranges(std::size_t pageIndex) const {
    const Page* page = find(pageIndex);
    return page ? page->ranges : std::vector<PDFTextRange>{};
}

std::shared_ptr<const PDFPageText> PDFSelection::pageText(std::size_t pageIndex) const {
    const Page* page = find(pageIndex);
    return page ? page->text : nullptr;
}

std::u16string PDFSelection::string() const {
    std::u16string result;
    bool first = true;
    for (const Page& page : pages_) {
        for (const PDFTextRange& range : page.ranges) {
            if (!first) result.push_back(u'\n');
            first = false;
            result.append(page.text->characters, range.location, range.length);
        }
    }
    return result;
}

std::string PDFSelection::utf8String() const {
    const std::u16string text = string();
    if (text.empty()) return {};
    std::string result(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(result.data(), static_cast<int32_t>(result.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    result.resize(static_cast<std::size_t>(length));
    return result;
}

std::vector<PDFSelection> PDFSelection::selectionsByLine() const {
    std::vector<PDFSelection> result;
    for (const Page& page : pages_) {
        auto next = page.ranges.begin();
        for (const PDFTextRange& line : page.text->lines()) {
            // Ranges wholly before this line cannot reach a later one.
            while (next != page.ranges.end() && next->end() <= line.location) ++next;
            std::vector<PDFTextRange> pieces;
            for (auto range = next; range != page.ranges.end() && range->location < line.end(); ++range) {
                const std::size_t from = std::max(range->location, line.location);
                const std::size_t to = std::min(range->end(), line.end());
                if (from < to) pieces.push_back({from, to - from});
            }
            if (!pieces.empty()) result.emplace_back(page.index, page.text, std::move(pieces));
        }
    }
    return result;
}

std::size_t PDFSelection::characterCount(const std::vector<std::size_t>& pageIndices) const {
    std::size_t count = 0;
    for (std::size_t index : pageIndices)
        if (const Page* page = find(index))
            for (const PDFTextRange& range : page->ranges) count += range.length;
    return count;
}

bool PDFSelection::fitsTranslationLimit() const {
    if (pages_.empty() || pages_.size() > 2) return false;
    const std::size_t count = characterCount(pages());
    return count >= 1 && count <= translationCharacterLimit;
}

std::optional<PDFSelection> PDFSelection::firstLine() const {
    if (pages_.empty()) return std::nullopt;
    // Over several pages only the first range of the first page is cut into lines, as a long selection's first
    // line is wanted without splitting every page.
    const PDFSelection source =
        pages_.size() > 1 ? PDFSelection(pages_.front().index, pages_.front().text, {pages_.front().ranges.front()})
                          : *this;
    std::vector<PDFSelection> lines = source.selectionsByLine();
    if (lines.empty()) return std::nullopt;
    return std::move(lines.front());
}

Rect PDFSelection::bounds(std::size_t pageIndex) const {
    const Page* page = find(pageIndex);
    Rect result = Rect::null();
    if (!page) return result;
    for (const PDFTextRange& range : page->ranges)
        result = result.united(page->text->selectionBounds(range.location, range.end() - 1));
    return result;
}

void PDFSelection::add(const PDFSelection& other) {
    for (const Page& theirs : other.pages_) {
        auto at = std::lower_bound(pages_.begin(), pages_.end(), theirs.index,
                                   [](const Page& page, std::size_t index) { return page.index < index; });
        if (at != pages_.end() && at->index == theirs.index) {
            auto ranges = at->ranges;
            ranges.insert(ranges.end(), theirs.ranges.begin(), theirs.ranges.end());
            at->ranges = normalised(std::move(ranges), at->text->characters.size());
        } else {
            pages_.insert(at, theirs);
        }
    }
}

bool PDFSelection::operator==(const PDFSelection& other) const {
    return std::equal(pages_.begin(), pages_.end(), other.pages_.begin(), other.pages_.end(),
                      [](const Page& a, const Page& b) { return a.index == b.index && a.ranges == b.ranges; });
}

}  // namespace quillar::platform
