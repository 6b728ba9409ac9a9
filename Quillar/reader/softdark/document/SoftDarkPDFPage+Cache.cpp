// The page's side of the image cache: background full-page bakes with their retries, prewarm requests and their
// worker, the synchronous prewarm and the proxy. Two bakes of one token never run at once: every one claims the token
// first. No lock is held during a bake. Jobs hold the page weakly and end quietly when it is gone.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

using Replace = SoftDarkPageImageCache::Replace;

Duration retryDelay() {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(SoftDarkPDFPage::bakeRetryDelay));
}

// Whether an image at `cached` pixels a point does for a request at `scale`.
bool satisfies(double cached, double scale, bool exact) {
    if (exact) return scale > 0 && std::abs(cached / scale - 1) < SoftDarkPDFPage::scaleTolerance;
    return scale <= cached + SoftDarkPDFPage::scaleTolerance;
}

// Releases a claim when the scope ends, or earlier when asked (so that a didRefine observer finds no bake running).
class Claim {
public:
    explicit Claim(std::string token) : token_(std::move(token)) {}
    ~Claim() { release(); }
    void release() {
        if (held_) SoftDarkPDF::releaseBake(token_);
        held_ = false;
    }

private:
    std::string token_;
    bool held_ = true;
};

}  // namespace

void SoftDarkPDFPage::postDidRefine() {
    NotificationCenter::defaultCenter().post(SoftDarkPDF::didRefineNotification, shared_from_this());
}

void SoftDarkPDFPage::postDidBlit() {
    NotificationCenter::defaultCenter().post(SoftDarkPDF::didBlitNotification, shared_from_this());
}

void SoftDarkPDFPage::scheduleFullPageBake(int attempt, double scale) {
    const std::string token = cacheToken();
    const std::uint64_t generation = SoftDarkPageImageCache::shared().generation();
    std::weak_ptr<SoftDarkPDFPage> weak = weak_from_this();
    if (SoftDarkPDF::claimBake(token)) {
        SoftDarkPDF::backgroundRenderQueue()->async(
            [weak, token, generation, scale] { runFullPageBake(weak, token, generation, scale); });
        return;
    }
    // Another bake of the page runs: look again shortly, at most lastBakeRetry + 1 times in all.
    if (attempt > lastBakeRetry) return;
    SoftDarkPDF::backgroundRenderQueue()->asyncAfter(
        retryDelay(), [weak, token, scale, attempt] { retryFullPageBake(weak, token, scale, attempt); });
}

void SoftDarkPDFPage::retryFullPageBake(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token,
                                        double scale, int attempt) {
    const auto page = weak.lock();
    if (!page || !SoftDarkPDF::isEnabledHere()) return;
    if (const auto entry = SoftDarkPageImageCache::shared().entry(token); entry && entry->scale >= scale - scaleTolerance) {
        page->postDidRefine();
        return;
    }
    page->scheduleFullPageBake(attempt + 1, scale);
}

void SoftDarkPDFPage::runFullPageBake(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token,
                                      std::uint64_t generation, double scale) {
    Claim claim(token);
    const auto page = weak.lock();
    if (!page || !SoftDarkPDF::isEnabledHere()) return;
    SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
    if (cache.generation() != generation) return;
    if (const auto entry = cache.entry(token); entry && entry->scale >= scale - scaleTolerance) return;

    const BakeResult baked = page->bakeBitmap(page->wholePageRect(), scale);
    if (baked.image && baked.cacheable) {
        // A switch meanwhile makes the image one of the old look.
        if (cache.generation() != generation) return;
        cache.storeImage(token, baked.image, scale, generation, Replace::unlessSharper);
        cache.storeProxy(SoftDarkPDF::makeProxyImage(baked.image), token, generation);
    } else {
        // The next draw on the main thread bakes the page itself.
        page->setOffMainBakeFailed(true);
    }
    claim.release();
    page->postDidRefine();
}

void SoftDarkPDFPage::requestPrewarm(bool exact, double scale) {
    if (std::isnan(scale)) return;
    scale = std::clamp(scale, 1.0, 5.0);
    const std::string token = cacheToken();
    if (const auto entry = SoftDarkPageImageCache::shared().entry(token); entry && satisfies(entry->scale, scale, exact))
        return;
    // A worker is queued already: it takes the larger scale.
    if (SoftDarkPDF::raisePendingPrewarmScale(token, scale)) return;
    SoftDarkPDF::backgroundRenderQueue()->async(
        [weak = weak_from_this(), token, exact] { runPendingPrewarm(weak, token, exact, 0); });
}

void SoftDarkPDFPage::runPendingPrewarm(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token,
                                        bool exact, int attempt) {
    const std::optional<double> scale = SoftDarkPDF::takePendingPrewarmScale(token);
    const auto page = weak.lock();
    if (!page || !scale) return;
    if (page->prewarmNow(exact, *scale) || attempt > lastBakeRetry) return;
    SoftDarkPDF::raisePendingPrewarmScale(token, *scale);
    SoftDarkPDF::backgroundRenderQueue()->asyncAfter(
        retryDelay(), [weak, token, exact, attempt] { runPendingPrewarm(weak, token, exact, attempt + 1); });
}

bool SoftDarkPDFPage::prewarmNow(bool exact, double scale) {
    if (!SoftDarkPDF::isEnabledHere()) return true;
    const std::string token = cacheToken();
    if (!SoftDarkPDF::claimBake(token)) return false;
    Claim claim(token);

    SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
    const std::uint64_t generation = cache.generation();
    const double width = displaySize_.width, height = displaySize_.height;
    if (!(width > 0 && height > 0 && scale > 0) || !((scale * width) * (scale * height) <= fullPagePixelLimit))
        return true;
    bool refined = false;
    if (const auto entry = cache.entry(token); entry && satisfies(entry->scale, scale, exact)) {
        refined = true;
    } else {
        const BakeResult baked = bakeBitmap(wholePageRect(), scale);
        if (baked.image && baked.cacheable) {
            cache.storeImage(token, baked.image, scale, generation, exact ? Replace::always : Replace::unlessSharper);
            cache.storeProxy(SoftDarkPDF::makeProxyImage(baked.image), token, generation);
            refined = true;
        }
    }
    claim.release();
    if (refined) postDidRefine();
    return true;
}

void SoftDarkPDFPage::ensureProxy() {
    if (!SoftDarkPDF::isEnabledHere()) return;
    const std::string token = cacheToken();
    SoftDarkPageImageCache& cache = SoftDarkPageImageCache::shared();
    const std::uint64_t generation = cache.generation();
    if (cache.proxyImage(token)) return;
    const double width = displaySize_.width, height = displaySize_.height;
    if (!(width > 0 && height > 0)) return;
    const double longer = std::max(width, height);
    constexpr double minimumScale = 0.2;
    double scale = std::max(double(SoftDarkPDF::proxyLongestSide) / longer, minimumScale);
    // The bake rounds each side up: a scale a hair too large in floating point would make the longer side 641.
    while (scale > minimumScale && std::ceil(longer * scale) > SoftDarkPDF::proxyLongestSide)
        scale = std::nextafter(scale, 0.0);
    const BakeResult baked = bakeBitmap(wholePageRect(), scale);
    if (baked.image && baked.cacheable) cache.storeProxy(SoftDarkPDF::makeProxyImage(baked.image), token, generation);
}

}  // namespace quillar
