// Per-page overlay hosts: asked for as a page appears, told as it leaves, each in a container placed over its page
// and scaled with it, so that a host works in the page's points.
#include "Quillar/reader/pdfpane/views/PDFPageOverlayProvider.h"
#include "Quillar/reader/pdfpane/views/PDFPaneItem.h"

namespace quillar {

void PDFPaneItem::setOverlayProvider(PDFPageOverlayProvider* provider) {
    if (provider == overlayProvider_) return;
    endAllOverlays();
    overlayProvider_ = provider;
    requestFrame();
}

void PDFPaneItem::reloadOverlays() {
    endAllOverlays();
    requestFrame();
}

QQuickItem* PDFPaneItem::overlayHost(int pageIndex) const {
    const auto found = overlays_.find(pageIndex);
    return found == overlays_.end() ? nullptr : found->second.host.data();
}

void PDFPaneItem::syncOverlays() {
    if (!overlayProvider_ || !document_) {
        endAllOverlays();
        return;
    }
    const std::vector<int> pages = viewport_.visiblePages();
    const std::set<int> visible(pages.begin(), pages.end());
    std::vector<int> leaving;
    for (const auto& [page, shown] : overlays_)
        if (!visible.count(page)) leaving.push_back(page);
    for (int page : leaving) endOverlay(page);
    for (int page : pages) {
        if (overlays_.count(page)) continue;
        ShownOverlay shown;
        // A page without a host is remembered too, so that it is asked once while it stays.
        if (QQuickItem* host = overlayProvider_->overlayForPage(page)) {
            auto* container = new QQuickItem(overlayLayer_);
            container->setObjectName(QStringLiteral("pdfPageOverlay%1").arg(page));
            container->setTransformOrigin(QQuickItem::TopLeft);
            host->setParentItem(container);
            host->setPosition(QPointF(0, 0));
            shown = {host, container};
        }
        overlays_[page] = shown;
    }
}

void PDFPaneItem::placeOverlays() {
    const double scale = viewport_.scaleFactor();
    for (const auto& [page, shown] : overlays_) {
        const auto frame = viewport_.layout().pageFrame(page);
        if (!shown.container || !frame) continue;
        const Point origin = viewport_.viewPoint(Point{frame->minX(), frame->minY()});
        shown.container->setPosition(QPointF(origin.x + pushShift_, origin.y));
        shown.container->setSize(QSizeF(frame->width(), frame->height()));
        shown.container->setScale(scale);
        if (shown.host) shown.host->setSize(QSizeF(frame->width(), frame->height()));
    }
}

void PDFPaneItem::endOverlay(int pageIndex) {
    const auto found = overlays_.find(pageIndex);
    if (found == overlays_.end()) return;
    const ShownOverlay shown = found->second;
    overlays_.erase(found);
    if (shown.host) {
        if (overlayProvider_) overlayProvider_->willEndDisplaying(shown.host, pageIndex);
        // Out of the scene, unless the provider has put it somewhere already; the provider owns it.
        if (shown.host && shown.host->parentItem() == shown.container) shown.host->setParentItem(nullptr);
    }
    if (shown.container) shown.container->deleteLater();
}

void PDFPaneItem::endAllOverlays() {
    while (!overlays_.empty()) endOverlay(overlays_.begin()->first);
}

}  // namespace quillar
