#include "Platform/pdf/PDFFontBoldness.h"
#include "Platform/pdf/PDFPage.h"
#include "Platform/pdf/PDFPageLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace quillar::platform {

namespace {

// The font of every position of poppler's text layout (-1 for none), adding each distinct font to `fonts`.
// poppler's text attributes give ranges of layout positions, both ends included.
std::vector<std::int32_t> fontsOfLayoutPositions(PDFDocumentState& state, PopplerPage* page, std::size_t pageIndex,
                                                 std::size_t positionCount, std::vector<PDFPageFont>& fonts) {
    std::vector<std::int32_t> fontOfPosition(positionCount, -1);
    GList* attributes = poppler_page_get_text_attributes(page);
    if (!attributes) return fontOfPosition;
    auto boldByName = pageFontBoldness(state, pageIndex);
    std::map<std::pair<std::string, double>, std::int32_t> indexOfFont;
    for (GList* item = attributes; item; item = item->next) {
        const auto* range = static_cast<const PopplerTextAttributes*>(item->data);
        // A size that is not finite and positive is no size to measure text by: those characters carry no font.
        if (!range || !std::isfinite(range->font_size) || range->font_size <= 0) continue;
        std::string name = range->font_name ? range->font_name : "";
        auto [entry, added] = indexOfFont.try_emplace({name, range->font_size}, static_cast<std::int32_t>(fonts.size()));
        if (added) {
            auto bold = boldByName.find(name);
            fonts.push_back({name, range->font_size, bold != boldByName.end() && bold->second});
        }
        long first = std::max<long>(0, range->start_index);
        long last = std::min<long>(static_cast<long>(positionCount) - 1, range->end_index);
        for (long position = first; position <= last; ++position) fontOfPosition[position] = entry->second;
    }
    poppler_page_free_text_attributes(attributes);
    return fontOfPosition;
}

}  // namespace

PDFPageAttributedText PDFPage::attributedText() const {
    std::lock_guard guard(document_->lock);
    PDFPageHandle page(*document_, index_);
    PDFPageAttributedText result;
    if (!page.get()) return result;
    PDFPageLayout layout = readPageLayout(*document_, page.get(), index_);
    result.fontOfUnit.assign(layout.text.characters.size(), -1);
    if (layout.layoutCount > 0) {
        auto fontOfPosition = fontsOfLayoutPositions(*document_, page.get(), index_, layout.layoutCount, result.fonts);
        for (std::size_t unit = 0; unit < layout.layoutPosition.size(); ++unit) {
            long position = layout.layoutPosition[unit];
            if (position >= 0 && static_cast<std::size_t>(position) < fontOfPosition.size()) {
                result.fontOfUnit[unit] = fontOfPosition[position];
            }
        }
    }
    document_->keepText(index_, layout.text);
    document_->keepPage(index_, page.get(), layout.text.characters.size());
    result.text = std::move(layout.text);
    return result;
}

}  // namespace quillar::platform
