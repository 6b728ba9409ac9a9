#pragma once
// Gives a PDF pane one host item per page on show. The pane asks as a page appears (overlayForPage) and tells as it
// leaves (willEndDisplaying); it places the host over the page, sized in the page's points and scaled with it, and
// takes it out of the scene when the page leaves, without deleting it: the provider owns its hosts and may hand
// the same one out again. A host takes only the input its own items accept; the rest reaches the pane.
class QQuickItem;

namespace quillar {

class PDFPageOverlayProvider {
public:
    virtual ~PDFPageOverlayProvider() = default;
    // None for a page without a host.
    virtual QQuickItem* overlayForPage(int pageIndex) = 0;
    virtual void willEndDisplaying(QQuickItem* host, int pageIndex) = 0;
};

}  // namespace quillar
