#include "Quillar/reader/pdfpane/layout/PDFPaneLayout.h"

#include <algorithm>
#include <cmath>

#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"

namespace quillar {

namespace {

// Outside files give pages any size; a page that cannot be laid out takes the fallback size.
Size usableSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width <= 0 || size.height <= 0)
        return PDFPaneDefaults::fallbackPageSize;
    return {std::min(size.width, PDFPaneDefaults::largestPageSide),
            std::min(size.height, PDFPaneDefaults::largestPageSide)};
}

}  // namespace

PDFPaneLayout::PDFPaneLayout(std::vector<Size> displaySizes, PDFDisplayMode mode, PDFDisplayDirection direction,
                             PDFPageBreakMargins margins, int shownSpread)
    : sizes_(std::move(displaySizes)), mode_(mode), direction_(direction), margins_(margins) {
    for (Size& size : sizes_) size = usableSize(size);
    shownSpread_ = isContinuous(mode_) ? 0 : std::clamp(shownSpread, 0, std::max(spreadCount() - 1, 0));
    layOut();
}

Size PDFPaneLayout::displaySize(int page) const {
    return page >= 0 && page < pageCount() ? sizes_[page] : Size{};
}

int PDFPaneLayout::spreadCount() const {
    const int perSpread = pagesPerSpread(mode_);
    return (pageCount() + perSpread - 1) / perSpread;
}

int PDFPaneLayout::spreadIndex(int page) const {
    if (pageCount() == 0) return 0;
    return std::clamp(page, 0, pageCount() - 1) / pagesPerSpread(mode_);
}

int PDFPaneLayout::firstPageOfSpread(int spread) const {
    return std::clamp(spread, 0, std::max(spreadCount() - 1, 0)) * pagesPerSpread(mode_);
}

PDFPaneLayout PDFPaneLayout::showingSpread(int spread) const {
    return PDFPaneLayout(sizes_, mode_, direction_, margins_, spread);
}

Size PDFPaneLayout::slotSize(int page) const {
    const Size size = sizes_[page];
    return {size.width + margins_.left + margins_.right, size.height + margins_.top + margins_.bottom};
}

// Spreads are rows of slots; in the vertical direction they are stacked downwards, in the horizontal one rightwards.
void PDFPaneLayout::layOut() {
    frames_.assign(sizes_.size(), Rect::null());
    spreads_.clear();
    documentSize_ = {};
    if (sizes_.empty()) return;
    const int perSpread = pagesPerSpread(mode_);
    const int first = isContinuous(mode_) ? 0 : shownSpread_;
    const int end = isContinuous(mode_) ? spreadCount() : shownSpread_ + 1;

    std::vector<Size> spreadSizes;
    for (int s = first; s < end; ++s) {
        Size size;
        for (int p = s * perSpread; p < std::min((s + 1) * perSpread, pageCount()); ++p) {
            size.width += slotSize(p).width;
            size.height = std::max(size.height, slotSize(p).height);
        }
        spreadSizes.push_back(size);
        if (direction_ == PDFDisplayDirection::vertical) {
            documentSize_.width = std::max(documentSize_.width, size.width);
            documentSize_.height += size.height;
        } else {
            documentSize_.width += size.width;
            documentSize_.height = std::max(documentSize_.height, size.height);
        }
    }

    double cursor = 0;
    for (int s = first; s < end; ++s) {
        const Size size = spreadSizes[s - first];
        const bool vertical = direction_ == PDFDisplayDirection::vertical;
        const Point origin = vertical ? Point{(documentSize_.width - size.width) / 2, cursor}
                                      : Point{cursor, (documentSize_.height - size.height) / 2};
        Spread spread{s * perSpread, std::min((s + 1) * perSpread, pageCount()), cursor,
                      cursor + (vertical ? size.height : size.width)};
        double x = origin.x;
        for (int p = spread.firstPage; p < spread.endPage; ++p) {
            const Size slot = slotSize(p);
            const double y = origin.y + (size.height - slot.height) / 2;
            frames_[p] = Rect(x + margins_.left, y + margins_.top, sizes_[p].width, sizes_[p].height);
            x += slot.width;
        }
        cursor = spread.alongMax;
        spreads_.push_back(spread);
    }
}

std::optional<Rect> PDFPaneLayout::pageFrame(int page) const {
    if (page < 0 || page >= pageCount() || frames_[page].isNull()) return std::nullopt;
    return frames_[page];
}

std::optional<Rect> PDFPaneLayout::slotFrame(int page) const {
    const auto frame = pageFrame(page);
    if (!frame) return std::nullopt;
    return Rect(frame->minX() - margins_.left, frame->minY() - margins_.top,
                frame->width() + margins_.left + margins_.right, frame->height() + margins_.top + margins_.bottom);
}

double PDFPaneLayout::scaleFactorForSizeToFit(Size viewSize) const {
    if (spreads_.empty() || !(viewSize.width > 0) || !(viewSize.height > 0)) return 0;
    if (documentSize_.width <= 0 || documentSize_.height <= 0) return 0;
    const double toWidth = viewSize.width / documentSize_.width;
    const double toHeight = viewSize.height / documentSize_.height;
    if (!isContinuous(mode_)) return std::min(toWidth, toHeight);
    return direction_ == PDFDisplayDirection::vertical ? toWidth : toHeight;
}

}  // namespace quillar
