#pragma once
// Bakes the pages around a dark pane's current page in the background, before they are drawn, so that their draws
// find cached images: full-page images at 2.5 of the pages within 3 of the current page on every change of the
// pane's visible pages or current page, and proxies of the pages within 24 after each document install (kick). Pages
// go nearest first, one at a time, on the prewarmer's own queue below the priority of the bakes of visible pages. A
// page is never queued twice while its job waits or runs. Jobs keep nothing of the pane and stop once the prewarmer is
// gone; a proxy pass stops at the next page once soft-dark is off on its thread. Passes start on the main thread.
#include <QMetaObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

class PDFPaneItem;
class SerialQueue;
class SoftDarkAwarePDFView;
class SoftDarkPDFDocument;
class SoftDarkPDFPage;

class SoftDarkPrewarmer : public std::enable_shared_from_this<SoftDarkPrewarmer> {
public:
    static constexpr const char* queueLabel = "lexomir.softdark.prewarm";
    static constexpr int fullBakeRadius = 3;
    static constexpr int proxyRadius = 24;
    static constexpr double fullBakeScale = 2.5;
    static constexpr double proxyPassDelay = 0.1;

    // What is done to one page on the queue: the full bake (false when another bake of the page was in flight) and
    // the proxy. The page's own prewarmNow and ensureProxy unless replaced.
    using PageWork = std::function<bool(SoftDarkPDFPage& page)>;

    // Without a queue, the prewarmer makes its own (utility priority).
    explicit SoftDarkPrewarmer(std::shared_ptr<SerialQueue> queue = nullptr);
    // Finishes the job running; the jobs still queued find the prewarmer gone.
    ~SoftDarkPrewarmer();
    SoftDarkPrewarmer(const SoftDarkPrewarmer&) = delete;
    SoftDarkPrewarmer& operator=(const SoftDarkPrewarmer&) = delete;

    // Prewarms this pane from now on, on its visible-pages and page changes.
    void attach(SoftDarkAwarePDFView& view);
    // The full-bake pass.
    void visiblePagesChanged();
    // After the delay (on the main queue, while the prewarmer exists), kick.
    void scheduleKick(Duration delay);
    // The full-bake pass, then the proxy pass after proxyPassDelay.
    void kick();
    void scheduleProxyPass(Duration delay);

    // The indices of [from, to] nearest the centre first; the lower of two equally near first.
    static std::vector<int> pageIndicesByDistance(int from, int to, int center);

    std::set<int> inFlight() const;
    void setPageWork(PageWork fullBake, PageWork proxy);

private:
    struct Shared {
        std::atomic<bool> alive{true};
        mutable std::mutex lock;
        std::set<int> inFlight;
        PageWork fullBake;
        PageWork proxy;
    };
    static void prewarmPage(const std::shared_ptr<Shared>& shared, int index,
                            const std::shared_ptr<SoftDarkPDFDocument>& document);
    static void runProxyPass(const std::shared_ptr<Shared>& shared, std::vector<int> order,
                             const std::shared_ptr<SoftDarkPDFDocument>& document);
    SoftDarkAwarePDFView* view() const;

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<SerialQueue> queue_;
    QPointer<PDFPaneItem> pdfView_;
    QMetaObject::Connection visiblePagesObserver_;
    QMetaObject::Connection pageObserver_;
};

}  // namespace quillar
