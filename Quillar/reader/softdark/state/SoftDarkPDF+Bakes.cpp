// The bookkeeping of bakes away from the drawing threads: their queues, the claims of bakes in flight, the pending
// prewarm scales, and the images made from bakes (proxies, crops).
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Platform/graphics/BitmapScaling.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

struct Queues {
    std::mutex lock;
    std::shared_ptr<SerialQueue> backgroundRender;
    std::shared_ptr<SerialQueue> openingPage;
};
Queues& queues() {
    // Never freed: work queued at exit finds its queue.
    static Queues* q = new Queues;
    return *q;
}

struct Claims {
    std::mutex lock;
    std::set<std::string> tokens;
};
Claims& claims() {
    static Claims* c = new Claims;
    return *c;
}

struct PendingScales {
    std::mutex lock;
    std::map<std::string, double> scales;
};
PendingScales& pendingScales() {
    static PendingScales* p = new PendingScales;
    return *p;
}

}  // namespace

std::shared_ptr<SerialQueue> SoftDarkPDF::backgroundRenderQueue() {
    Queues& q = queues();
    std::lock_guard guard(q.lock);
    if (!q.backgroundRender)
        q.backgroundRender = std::make_shared<SerialQueue>(backgroundRenderQueueLabel, SerialQueue::Priority::userInitiated);
    return q.backgroundRender;
}

std::shared_ptr<SerialQueue> SoftDarkPDF::openingPageQueue() {
    Queues& q = queues();
    std::lock_guard guard(q.lock);
    if (!q.openingPage)
        q.openingPage = std::make_shared<SerialQueue>(openingPageQueueLabel, SerialQueue::Priority::userInitiated);
    return q.openingPage;
}

void SoftDarkPDF::finishQueuedBakes() {
    std::shared_ptr<SerialQueue> background, opening;
    {
        Queues& q = queues();
        std::lock_guard guard(q.lock);
        background = q.backgroundRender;
        opening = q.openingPage;
    }
    // A bake may queue another (an opening page asks for its neighbours): the background queue is drained last.
    for (const auto& queue : {opening, background})
        if (queue) queue->sync([] {});
}

void SoftDarkPDF::setQueuesForTesting(std::shared_ptr<SerialQueue> backgroundRender,
                                      std::shared_ptr<SerialQueue> openingPage) {
    std::shared_ptr<SerialQueue> oldBackground, oldOpening;
    {
        Queues& q = queues();
        std::lock_guard guard(q.lock);
        oldBackground = std::exchange(q.backgroundRender, std::move(backgroundRender));
        oldOpening = std::exchange(q.openingPage, std::move(openingPage));
    }
    // A real queue let go here finishes its work outside the lock.
}

void SoftDarkPDF::applySoftDarkSwitch(bool enabled) {
    setEnabled(enabled);
    SoftDarkPageImageCache::shared().raiseGeneration();
}

bool SoftDarkPDF::claimBake(const std::string& token) {
    Claims& c = claims();
    std::lock_guard guard(c.lock);
    return c.tokens.insert(token).second;
}

void SoftDarkPDF::releaseBake(const std::string& token) {
    Claims& c = claims();
    std::lock_guard guard(c.lock);
    c.tokens.erase(token);
}

bool SoftDarkPDF::isBakeInFlight(const std::string& token) {
    Claims& c = claims();
    std::lock_guard guard(c.lock);
    return c.tokens.count(token) > 0;
}

bool SoftDarkPDF::raisePendingPrewarmScale(const std::string& token, double scale) {
    PendingScales& p = pendingScales();
    std::lock_guard guard(p.lock);
    const auto [it, inserted] = p.scales.emplace(token, scale);
    if (!inserted) it->second = std::max(it->second, scale);
    return !inserted;
}

std::optional<double> SoftDarkPDF::takePendingPrewarmScale(const std::string& token) {
    PendingScales& p = pendingScales();
    std::lock_guard guard(p.lock);
    const auto found = p.scales.find(token);
    if (found == p.scales.end()) return std::nullopt;
    const double scale = found->second;
    p.scales.erase(found);
    return scale;
}

void SoftDarkPDF::resetBakesForTesting() {
    {
        Claims& c = claims();
        std::lock_guard guard(c.lock);
        c.tokens.clear();
    }
    PendingScales& p = pendingScales();
    std::lock_guard guard(p.lock);
    p.scales.clear();
}

std::shared_ptr<const platform::Bitmap> SoftDarkPDF::makeProxyImage(const std::shared_ptr<const platform::Bitmap>& image) {
    if (!image || image->width <= 0 || image->height <= 0) return nullptr;
    const int longest = std::max(image->width, image->height);
    if (longest <= proxyLongestSide) return image;
    // The longer side is set, not computed, so that it is exactly the limit.
    const auto shorter = [&](int side) {
        return std::max(1, static_cast<int>(std::lround(double(side) * proxyLongestSide / longest)));
    };
    const int width = image->width >= image->height ? proxyLongestSide : shorter(image->width);
    const int height = image->width >= image->height ? shorter(image->height) : proxyLongestSide;
    auto scaled = platform::scaledBitmap(*image, width, height);
    if (!scaled) return nullptr;
    return std::make_shared<const platform::Bitmap>(std::move(*scaled));
}

std::optional<SoftDarkPDF::Crop> SoftDarkPDF::crop(const std::shared_ptr<const platform::Bitmap>& image,
                                                   const Rect& covering, const Rect& target) {
    if (!image || image->width <= 0 || image->height <= 0) return std::nullopt;
    const Rect a = covering.standardized();
    if (covering.isNull() || !(a.width() > 0) || !(a.height() > 0)) return std::nullopt;
    const Rect shared = a.intersection(target.standardized());
    if (shared.isNull() || shared.width() <= 0.5 || shared.height() <= 0.5) return std::nullopt;
    if (shared.insetBy(-0.5, -0.5).contains(a)) return Crop{image, a};

    const double sx = image->width / a.width(), sy = image->height / a.height();
    // Display space runs down like the image's rows.
    const double x0 = std::floor(sx * (shared.minX() - a.minX())), y0 = std::floor(sy * (shared.minY() - a.minY()));
    const double x1 = std::ceil(sx * (shared.maxX() - a.minX())), y1 = std::ceil(sy * (shared.maxY() - a.minY()));
    const double left = std::max(x0, 0.0), top = std::max(y0, 0.0);
    const double right = std::min(x1, double(image->width)), bottom = std::min(y1, double(image->height));
    if (!(right - left >= 1 && bottom - top >= 1)) return std::nullopt;
    auto part = platform::croppedBitmap(*image, int(left), int(top), int(right - left), int(bottom - top));
    if (!part) return std::nullopt;
    const Rect rect(a.minX() + left / sx, a.minY() + top / sy, (right - left) / sx, (bottom - top) / sy);
    return Crop{std::make_shared<const platform::Bitmap>(std::move(*part)), rect};
}

void SoftDarkPDF::bakeOpeningPage(std::size_t index, SoftDarkPDFDocument& document) {
    if (!isEnabledHere()) return;
    const std::shared_ptr<SoftDarkPDFPage> page = document.page(index);
    if (!page) return;
    openingPageQueue()->async([weak = std::weak_ptr<SoftDarkPDFPage>(page)] {
        if (const auto page = weak.lock()) page->prewarmNow(false, openingPageScale);
    });
}

}  // namespace quillar
