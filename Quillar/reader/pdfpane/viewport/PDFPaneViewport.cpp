#include "Quillar/reader/pdfpane/viewport/PDFPaneViewport.h"

#include <algorithm>
#include <cmath>

namespace quillar {

namespace {
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// Change tracking ---------------------------------------------------------------------------------------------------

PDFPaneViewport::Snapshot PDFPaneViewport::snapshot() const {
    return {currentPage(), visiblePages(), scale_, offset_, viewSize_, topInset_, bottomInset_};
}

PDFViewportChange PDFPaneViewport::changeSince(const Snapshot& before) const {
    const Snapshot now = snapshot();
    return {.currentPage = now.currentPage != before.currentPage,
            .visiblePages = now.visiblePages != before.visiblePages,
            .scale = now.scale != before.scale,
            .contentOffset = now.offset != before.offset,
            .bounds = now.viewSize != before.viewSize || now.topInset != before.topInset ||
                      now.bottomInset != before.bottomInset};
}

// Geometry ----------------------------------------------------------------------------------------------------------

Size PDFPaneViewport::visibleSize() const {
    return {std::max(viewSize_.width, 0.0), std::max(viewSize_.height - topInset_ - bottomInset_, 0.0)};
}

Size PDFPaneViewport::contentSize() const {
    const Size document = layout_.documentSize();
    return {document.width * scale_, document.height * scale_};
}

Rect PDFPaneViewport::visibleRect() const {
    const Size visible = visibleSize();
    return Rect(offset_.x / scale_, (offset_.y + topInset_) / scale_, visible.width / scale_, visible.height / scale_);
}

Point PDFPaneViewport::clamped(Point offset) const {
    const Size content = contentSize();
    const Size visible = visibleSize();
    const auto axis = [](double value, double contentLength, double visibleLength, double leading) {
        if (contentLength <= visibleLength) return -leading - (visibleLength - contentLength) / 2;
        return std::clamp(value, -leading, contentLength - visibleLength - leading);
    };
    return {axis(offset.x, content.width, visible.width, 0), axis(offset.y, content.height, visible.height, topInset_)};
}

std::optional<int> PDFPaneViewport::currentPage() const { return layout_.currentPage(visibleRect()); }

std::vector<int> PDFPaneViewport::visiblePages() const { return layout_.visiblePages(visibleRect()); }

Point PDFPaneViewport::documentPoint(Point viewPoint) const {
    return {(viewPoint.x + offset_.x) / scale_, (viewPoint.y + offset_.y) / scale_};
}

Point PDFPaneViewport::viewPoint(Point documentPoint) const {
    return {documentPoint.x * scale_ - offset_.x, documentPoint.y * scale_ - offset_.y};
}

std::optional<PDFPagePoint> PDFPaneViewport::pagePoint(Point viewPoint, bool nearest) const {
    const Point document = documentPoint(viewPoint);
    const auto page = layout_.pageIndex(document, nearest);
    if (!page) return std::nullopt;
    const Rect frame = *layout_.pageFrame(*page);
    return PDFPagePoint{*page, {document.x - frame.minX(), document.y - frame.minY()}};
}

std::optional<Point> PDFPaneViewport::viewPoint(const PDFPagePoint& pagePoint) const {
    const auto frame = layout_.pageFrame(pagePoint.pageIndex);
    if (!frame) return std::nullopt;
    return viewPoint(Point{frame->minX() + pagePoint.point.x, frame->minY() + pagePoint.point.y});
}

// Scale -------------------------------------------------------------------------------------------------------------

double PDFPaneViewport::scaleFactorForSizeToFit() const { return layout_.scaleFactorForSizeToFit(visibleSize()); }

double PDFPaneViewport::clampedScale(double scale) const { return std::clamp(scale, minScale_, maxScale_); }

double PDFPaneViewport::pixelScale(double devicePixelRatio) const { return std::max(devicePixelRatio * scale_, 1.0); }

void PDFPaneViewport::applyScale(double scale, Point about) {
    const Point anchor = documentPoint(about);
    scale_ = scale;
    offset_ = clamped({anchor.x * scale_ - about.x, anchor.y * scale_ - about.y});
}

// Keeps the document point that was at the visible area's top left (under the previous top inset) there while the
// scale follows the fit; with the scale unchanged the offset only moves by the change of the inset.
void PDFPaneViewport::refit(Point anchorDocument, double previousTopInset) {
    const double fit = scaleFactorForSizeToFit();
    const double scale = autoScales_ && fit > 0 ? clampedScale(fit) : scale_;
    if (scale == scale_) {
        offset_ = clamped({offset_.x, offset_.y + previousTopInset - topInset_});
        return;
    }
    scale_ = scale;
    const Point view = visibleTopLeftInView();
    offset_ = clamped({anchorDocument.x * scale_ - view.x, anchorDocument.y * scale_ - view.y});
}

PDFViewportChange PDFPaneViewport::setScaleFactor(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return {};
    const Snapshot before = snapshot();
    stopMotion();
    autoScales_ = false;
    applyScale(clampedScale(scale), visibleTopLeftInView());
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::setMinScaleFactor(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return {};
    return setScaleLimits(scale, std::max(maxScale_, scale));
}

PDFViewportChange PDFPaneViewport::setMaxScaleFactor(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return {};
    return setScaleLimits(std::min(minScale_, scale), scale);
}

PDFViewportChange PDFPaneViewport::setScaleLimits(double minimum, double maximum) {
    const Snapshot before = snapshot();
    minScale_ = minimum;
    maxScale_ = maximum;
    refit(documentPoint(visibleTopLeftInView()), topInset_);
    if (clampedScale(scale_) != scale_) applyScale(clampedScale(scale_), visibleTopLeftInView());
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::setAutoScales(bool on) {
    const Snapshot before = snapshot();
    autoScales_ = on;
    if (on) refit(documentPoint(visibleTopLeftInView()), topInset_);
    return changeSince(before);
}

// Configuration -----------------------------------------------------------------------------------------------------

PDFViewportChange PDFPaneViewport::setLayout(PDFPaneLayout layout) {
    const Snapshot before = snapshot();
    const Point anchor = documentPoint(visibleTopLeftInView());
    layout_ = std::move(layout);
    refit(anchor, topInset_);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::setViewSize(Size size) {
    if (!std::isfinite(size.width) || !std::isfinite(size.height)) return {};
    const Snapshot before = snapshot();
    const Point anchor = documentPoint(visibleTopLeftInView());
    viewSize_ = {std::max(size.width, 0.0), std::max(size.height, 0.0)};
    refit(anchor, topInset_);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::setInsets(double top, double bottom) {
    if (!std::isfinite(top) || !std::isfinite(bottom)) return {};
    const Snapshot before = snapshot();
    const Point anchor = documentPoint(visibleTopLeftInView());
    const double previousTop = topInset_;
    topInset_ = std::max(top, 0.0);
    bottomInset_ = std::max(bottom, 0.0);
    refit(anchor, previousTop);
    return changeSince(before);
}

// Position ----------------------------------------------------------------------------------------------------------

PDFViewportChange PDFPaneViewport::setContentOffset(Point offset) {
    if (!finite(offset)) return {};
    const Snapshot before = snapshot();
    stopMotion();
    offset_ = clamped(offset);
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::scrollBy(double dx, double dy) { return setContentOffset({offset_.x + dx, offset_.y + dy}); }

void PDFPaneViewport::showSpreadOf(int page) {
    const int spread = layout_.spreadIndex(page);
    if (isContinuous(layout_.displayMode()) || spread == layout_.shownSpread()) return;
    layout_ = layout_.showingSpread(spread);
    refit({}, topInset_);
}

PDFViewportChange PDFPaneViewport::goTo(int page) {
    if (layout_.pageCount() == 0) return {};
    const Snapshot before = snapshot();
    stopMotion();
    page = std::clamp(page, 0, layout_.pageCount() - 1);
    showSpreadOf(page);
    const Rect slot = *layout_.slotFrame(page);
    const Point view = visibleTopLeftInView();
    offset_ = clamped({slot.minX() * scale_ - view.x, slot.minY() * scale_ - view.y});
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::goTo(const Rect& rect, int page) {
    if (page < 0 || page >= layout_.pageCount() || rect.isNull()) return {};
    const Snapshot before = snapshot();
    stopMotion();
    showSpreadOf(page);
    const Rect frame = *layout_.pageFrame(page);
    const Rect target = rect.standardized().offsetBy(frame.minX(), frame.minY());
    const Rect visible = visibleRect();
    // Per axis: nothing when it is already in view; else the nearer edge in line, the leading one when it is too big.
    const auto axis = [](double targetMin, double targetMax, double visibleMin, double visibleMax) {
        if (targetMin >= visibleMin && targetMax <= visibleMax) return visibleMin;
        if (targetMax - targetMin > visibleMax - visibleMin || targetMin < visibleMin) return targetMin;
        return visibleMin + (targetMax - visibleMax);
    };
    const Point origin{axis(target.minX(), target.maxX(), visible.minX(), visible.maxX()),
                       axis(target.minY(), target.maxY(), visible.minY(), visible.maxY())};
    const Point view = visibleTopLeftInView();
    offset_ = clamped({origin.x * scale_ - view.x, origin.y * scale_ - view.y});
    return changeSince(before);
}

PDFViewportChange PDFPaneViewport::zoom(double scale, Point about) {
    if (!std::isfinite(scale) || scale <= 0 || !finite(about)) return {};
    const Snapshot before = snapshot();
    stopMotion();
    autoScales_ = false;
    applyScale(clampedScale(scale), about);
    return changeSince(before);
}

}  // namespace quillar
