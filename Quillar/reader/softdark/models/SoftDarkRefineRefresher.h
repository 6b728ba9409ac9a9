#pragma once
// Draws a PDF pane again when a background bake has put a sharper image of one of its pages in the cache
// ("SoftDarkPDF.didRefine", the page as the object). The pane cannot know that a page's picture changed, so this asks
// for it. Bursts are folded into one redraw per coalesceInterval, except in the second after a document install,
// when every refine redraws at once so the first sharp pages show as soon as they exist. A page counts when it
// belongs to the pane's document or to another soft-dark document of the same file (a pooled one that prewarmed it).
// Main thread only; notifications are delivered on the main queue.
#include <QPointer>
#include <functional>
#include <memory>

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"

namespace quillar {

class PDFPaneItem;

class SoftDarkRefineRefresher : public std::enable_shared_from_this<SoftDarkRefineRefresher> {
public:
    using Refresh = std::function<void(PDFPaneItem& view)>;
    static constexpr double defaultCoalesceInterval = 0.035;

    explicit SoftDarkRefineRefresher(double coalesceInterval = defaultCoalesceInterval, Refresh refresh = redrawPDFView);
    ~SoftDarkRefineRefresher();
    SoftDarkRefineRefresher(const SoftDarkRefineRefresher&) = delete;
    SoftDarkRefineRefresher& operator=(const SoftDarkRefineRefresher&) = delete;

    // Redraws this view from now on; the first attach starts observing the refines.
    void attach(PDFPaneItem& view);
    // The pane's pages and items are drawn again (the zoom snapshot left alone).
    static void redrawPDFView(PDFPaneItem& view);

    void didRefine(const Notification& notification);
    void scheduleRefresh();
    void fire();

    double coalesceInterval() const { return coalesceInterval_; }
    bool refreshPending() const { return refreshPending_; }

private:
    double coalesceInterval_;
    Refresh refresh_;
    QPointer<PDFPaneItem> pdfView_;
    std::shared_ptr<ObservationToken> observer_;
    bool refreshPending_ = false;
    std::shared_ptr<ScheduledWork> pendingWork_;
};

}  // namespace quillar
