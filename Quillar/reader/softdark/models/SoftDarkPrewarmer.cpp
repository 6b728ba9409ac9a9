#include "Quillar/reader/softdark/models/SoftDarkPrewarmer.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"
#include "Quillar/reader/softdark/views/SoftDarkAwarePDFView.h"

namespace quillar {

SoftDarkPrewarmer::SoftDarkPrewarmer(std::shared_ptr<SerialQueue> queue)
    : shared_(std::make_shared<Shared>()),
      queue_(queue ? std::move(queue) : std::make_shared<SerialQueue>(queueLabel, SerialQueue::Priority::utility)) {
    shared_->fullBake = [](SoftDarkPDFPage& page) { return page.prewarmNow(false, fullBakeScale); };
    shared_->proxy = [](SoftDarkPDFPage& page) {
        page.ensureProxy();
        return true;
    };
}

SoftDarkPrewarmer::~SoftDarkPrewarmer() {
    shared_->alive = false;
    if (visiblePagesObserver_) QObject::disconnect(visiblePagesObserver_);
    if (pageObserver_) QObject::disconnect(pageObserver_);
}

void SoftDarkPrewarmer::setPageWork(PageWork fullBake, PageWork proxy) {
    std::lock_guard guard(shared_->lock);
    shared_->fullBake = std::move(fullBake);
    shared_->proxy = std::move(proxy);
}

std::set<int> SoftDarkPrewarmer::inFlight() const {
    std::lock_guard guard(shared_->lock);
    return shared_->inFlight;
}

void SoftDarkPrewarmer::attach(SoftDarkAwarePDFView& view) {
    if (visiblePagesObserver_) QObject::disconnect(visiblePagesObserver_);
    if (pageObserver_) QObject::disconnect(pageObserver_);
    pdfView_ = &view;
    const auto pass = [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->visiblePagesChanged();
    };
    visiblePagesObserver_ = QObject::connect(&view, &PDFPaneItem::visiblePagesChanged, &view, pass);
    pageObserver_ = QObject::connect(&view, &PDFPaneItem::currentPageChanged, &view, pass);
}

SoftDarkAwarePDFView* SoftDarkPrewarmer::view() const { return qobject_cast<SoftDarkAwarePDFView*>(pdfView_.data()); }

std::vector<int> SoftDarkPrewarmer::pageIndicesByDistance(int from, int to, int center) {
    std::vector<int> order;
    if (to < from) return order;
    for (int i = from; i <= to; ++i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [center](int a, int b) {
        const long da = std::labs(long(a) - center), db = std::labs(long(b) - center);
        return da != db ? da < db : a < b;
    });
    return order;
}

void SoftDarkPrewarmer::visiblePagesChanged() {
    if (SoftDarkAwarePDFView* pane = view()) {
        MainQueue::shared().post([target = QPointer<SoftDarkAwarePDFView>(pane)] {
            if (target) SoftDarkPDF::applySoftDarkAppearance(*target);
        });
    }
    SoftDarkAwarePDFView* pane = view();
    if (!SoftDarkPDF::isEnabledHere() || !pane) return;
    const auto document = pane->softDarkDocument();
    const int current = pane->currentPageIndex();
    if (!document || current < 0) return;
    const int count = int(std::min<std::size_t>(document->pageCount(), 1 << 30));
    if (current >= count) return;
    const int from = std::max(0, current - fullBakeRadius);
    const int to = std::min(current + fullBakeRadius, count - 1);
    for (int index : pageIndicesByDistance(from, to, current)) {
        {
            std::lock_guard guard(shared_->lock);
            if (!shared_->inFlight.insert(index).second) continue;
        }
        queue_->async([shared = shared_, index, document] { prewarmPage(shared, index, document); });
    }
}

void SoftDarkPrewarmer::prewarmPage(const std::shared_ptr<Shared>& shared, int index,
                                    const std::shared_ptr<SoftDarkPDFDocument>& document) {
    if (SoftDarkPDF::isEnabledHere() && shared->alive) {
        PageWork work;
        {
            std::lock_guard guard(shared->lock);
            work = shared->fullBake;
        }
        if (const auto page = document->page(static_cast<std::size_t>(index)); page && work) work(*page);
    }
    std::lock_guard guard(shared->lock);
    shared->inFlight.erase(index);
}

void SoftDarkPrewarmer::scheduleKick(Duration delay) {
    MainQueue::shared().postAfter(delay, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->kick();
    });
}

void SoftDarkPrewarmer::kick() {
    visiblePagesChanged();
    scheduleProxyPass(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(proxyPassDelay)));
}

void SoftDarkPrewarmer::scheduleProxyPass(Duration delay) {
    SoftDarkAwarePDFView* pane = view();
    if (!SoftDarkPDF::isEnabledHere() || !pane) return;
    const auto document = pane->softDarkDocument();
    if (!document) return;
    const int count = int(std::min<std::size_t>(document->pageCount(), 1 << 30));
    const int current = std::clamp(pane->currentPageIndex(), 0, std::max(0, count - 1));
    const int from = std::max(0, current - proxyRadius);
    const int to = std::min(current + proxyRadius, count - 1);
    if (to < from) return;
    queue_->asyncAfter(delay, [shared = shared_, order = pageIndicesByDistance(from, to, current), document] {
        runProxyPass(shared, order, document);
    });
}

void SoftDarkPrewarmer::runProxyPass(const std::shared_ptr<Shared>& shared, std::vector<int> order,
                                     const std::shared_ptr<SoftDarkPDFDocument>& document) {
    for (int index : order) {
        if (!SoftDarkPDF::isEnabledHere() || !shared->alive) return;
        PageWork work;
        {
            std::lock_guard guard(shared->lock);
            work = shared->proxy;
        }
        if (const auto page = document->page(static_cast<std::size_t>(index)); page && work) work(*page);
    }
}

}  // namespace quillar
