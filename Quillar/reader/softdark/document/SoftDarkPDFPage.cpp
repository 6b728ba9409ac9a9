#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"

#include "Quillar/foundation/records/UUID.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

std::mutex schedulerMutex;
SoftDarkPDFPage::PrewarmScheduler& prewarmScheduler() {
    static SoftDarkPDFPage::PrewarmScheduler scheduler;
    return scheduler;
}

}  // namespace

std::shared_ptr<SoftDarkPDFPage> SoftDarkPDFPage::make(platform::PDFPage page,
                                                       std::weak_ptr<SoftDarkPDFDocument> document) {
    return std::make_shared<SoftDarkPDFPage>(Passkey{}, std::move(page), std::move(document));
}

SoftDarkPDFPage::SoftDarkPDFPage(Passkey, platform::PDFPage page, std::weak_ptr<SoftDarkPDFDocument> document)
    : page_(std::move(page)), document_(std::move(document)), displaySize_(page_.geometry().displaySize()) {}

std::string SoftDarkPDFPage::cacheToken() {
    {
        std::lock_guard guard(cacheLock_);
        if (cacheToken_) return *cacheToken_;
    }
    // Worked out outside the lock: the document takes its own.
    std::string token;
    const auto document = document_.lock();
    const auto index = document ? document->indexOf(*this) : std::nullopt;
    if (document && index) {
        std::string prefix = document->cacheIdentity();
        if (prefix.empty()) prefix = document->objectDescription();
        token = prefix + "#page" + std::to_string(*index);
    } else {
        token = makeUUIDString();
    }
    std::lock_guard guard(cacheLock_);
    if (!cacheToken_) cacheToken_ = std::move(token);
    return *cacheToken_;
}

std::optional<std::vector<Rect>> SoftDarkPDFPage::cachedRasterRegions() {
    std::lock_guard guard(cacheLock_);
    if (cachedRasterRegionsGeneration_ != 0) {
        cachedRasterRegions_.reset();
        cachedRasterRegionsGeneration_ = 0;
    }
    return cachedRasterRegions_;
}

void SoftDarkPDFPage::setCachedRasterRegions(std::vector<Rect> regions) {
    std::lock_guard guard(cacheLock_);
    cachedRasterRegions_ = std::move(regions);
    cachedRasterRegionsGeneration_ = 0;
}

bool SoftDarkPDFPage::offMainBakeFailed() const {
    std::lock_guard guard(cacheLock_);
    return offMainBakeFailed_;
}

void SoftDarkPDFPage::setOffMainBakeFailed(bool failed) {
    std::lock_guard guard(cacheLock_);
    offMainBakeFailed_ = failed;
}

std::optional<std::uint64_t> SoftDarkPDFPage::lastAppliedAnnotationSignature() const {
    std::lock_guard guard(cacheLock_);
    return lastAppliedAnnotationSignature_;
}

std::optional<std::uint64_t> SoftDarkPDFPage::swapLastAppliedAnnotationSignature(
    std::optional<std::uint64_t> signature) {
    std::lock_guard guard(cacheLock_);
    std::swap(signature, lastAppliedAnnotationSignature_);
    return signature;
}

void SoftDarkPDFPage::schedulePrewarm(bool exact, double scale) {
    PrewarmScheduler scheduler;
    {
        std::lock_guard guard(schedulerMutex);
        scheduler = prewarmScheduler();
    }
    if (scheduler)
        scheduler(*this, exact, scale);
    else
        requestPrewarm(exact, scale);
}

void SoftDarkPDFPage::setPrewarmScheduler(PrewarmScheduler scheduler) {
    std::lock_guard guard(schedulerMutex);
    prewarmScheduler() = std::move(scheduler);
}

}  // namespace quillar
