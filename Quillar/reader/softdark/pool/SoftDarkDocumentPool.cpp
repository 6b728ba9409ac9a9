#include "Quillar/reader/softdark/pool/SoftDarkDocumentPool.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/reader/softdark/document/SoftDarkDocumentDelegate.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFDocument.h"
#include "Quillar/reader/softdark/document/SoftDarkPDFPage.h"
#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

namespace quillar {

namespace {

struct Pool {
    std::mutex lock;
    std::map<std::string, std::deque<std::shared_ptr<SoftDarkPDFDocument>>> documents;
    std::vector<std::string> order;  // oldest first
    std::map<std::string, std::size_t> pageCounts;
    std::vector<std::string> pageCountOrder;  // oldest first
    std::shared_ptr<SerialQueue> refillQueue;
};

Pool& pool() {
    // Never freed: a refill still queued at exit finds it.
    static Pool* p = new Pool;
    return *p;
}

void removeFrom(std::vector<std::string>& list, const std::string& identity) {
    list.erase(std::remove(list.begin(), list.end(), identity), list.end());
}

// Under the lock.
void forgetPageCount(Pool& p, const std::string& identity) {
    p.pageCounts.erase(identity);
    removeFrom(p.pageCountOrder, identity);
}

void recordPageCount(Pool& p, const std::string& identity, std::size_t count) {
    removeFrom(p.pageCountOrder, identity);
    p.pageCounts[identity] = count;
    p.pageCountOrder.push_back(identity);
    while (p.pageCountOrder.size() > SoftDarkDocumentPool::maximumPageCounts) {
        p.pageCounts.erase(p.pageCountOrder.front());
        p.pageCountOrder.erase(p.pageCountOrder.begin());
    }
}

std::shared_ptr<SerialQueue> refillQueue() {
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (!p.refillQueue)
        p.refillQueue = std::make_shared<SerialQueue>(SoftDarkDocumentPool::refillQueueLabel, SerialQueue::Priority::utility);
    return p.refillQueue;
}

}  // namespace

std::string SoftDarkDocumentPool::trimmed(const std::string& identity) {
    constexpr const char* space = " \t\n\r\v\f";
    const auto first = identity.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const auto last = identity.find_last_not_of(space);
    return identity.substr(first, last - first + 1);
}

void SoftDarkDocumentPool::setRefillQueueForTesting(std::shared_ptr<SerialQueue> queue) {
    std::shared_ptr<SerialQueue> old;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    old = std::exchange(p.refillQueue, std::move(queue));
}

void SoftDarkDocumentPool::resetForTesting() {
    Pool& p = pool();
    decltype(p.documents) documents;
    std::lock_guard guard(p.lock);
    documents.swap(p.documents);
    p.order.clear();
    p.pageCounts.clear();
    p.pageCountOrder.clear();
}

std::shared_ptr<SoftDarkPDFDocument> openPooledSoftDarkDocuments(const std::filesystem::path& url,
                                                                 const std::string& identity, int count) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty() || count < 1) return nullptr;
    const std::optional<std::string> cacheIdentity = SoftDarkPDFDocument::cacheIdentityForFile(key, url);
    if (!cacheIdentity) return nullptr;

    std::vector<std::shared_ptr<SoftDarkPDFDocument>> opened;
    for (int i = 0; i < count; ++i) {
        auto document = SoftDarkPDFDocument::open(url);
        if (!document) break;
        document->setCacheIdentity(*cacheIdentity);
        opened.push_back(std::move(document));
    }
    if (opened.empty()) return nullptr;
    const std::size_t pageCount = opened.front()->pageCount();

    // Documents pushed out are freed after the lock is let go.
    std::vector<std::deque<std::shared_ptr<SoftDarkPDFDocument>>> evicted;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (pageCount > 0) recordPageCount(p, key, pageCount);
    auto& list = p.documents[key];
    list.insert(list.end(), opened.begin(), opened.end());
    removeFrom(p.order, key);
    p.order.push_back(key);
    while (p.order.size() > SoftDarkDocumentPool::maximumIdentities) {
        const std::string oldest = p.order.front();
        p.order.erase(p.order.begin());
        if (auto found = p.documents.find(oldest); found != p.documents.end()) {
            evicted.push_back(std::move(found->second));
            p.documents.erase(found);
        }
        forgetPageCount(p, oldest);
    }
    return opened.front();
}

int pooledSoftDarkDocumentCount(const std::string& identity) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty()) return 0;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    const auto found = p.documents.find(key);
    return found == p.documents.end() ? 0 : static_cast<int>(found->second.size());
}

std::optional<std::size_t> pooledSoftDarkPageCount(const std::string& identity) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty()) return std::nullopt;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    const auto found = p.pageCounts.find(key);
    if (found == p.pageCounts.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<SoftDarkPDFDocument> takePooledSoftDarkDocument(const std::string& identity) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty()) return nullptr;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    const auto found = p.documents.find(key);
    if (found == p.documents.end() || found->second.empty()) return nullptr;
    std::shared_ptr<SoftDarkPDFDocument> document = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) {
        p.documents.erase(found);
        removeFrom(p.order, key);
    }
    return document;
}

std::shared_ptr<SoftDarkPDFDocument> makeSoftDarkDocument(const std::filesystem::path& url,
                                                          std::shared_ptr<SoftDarkDocumentDelegate> delegate,
                                                          const std::string& identity, bool refill) {
    // What the file is now: a pooled document of an earlier state of it would show its old pages.
    const std::optional<std::string> current = SoftDarkPDFDocument::cacheIdentityForFile(SoftDarkDocumentPool::trimmed(identity), url);
    std::shared_ptr<SoftDarkPDFDocument> document = takePooledSoftDarkDocument(identity);
    if (document && (!current || document->cacheIdentity() != *current)) {
        dropPooledSoftDarkDocuments(identity);
        document.reset();
    }
    if (!document) {
        const std::optional<std::string> own = SoftDarkPDFDocument::cacheIdentityForFile(identity, url);
        if (!own) return nullptr;
        document = SoftDarkPDFDocument::open(url);
        if (!document) return nullptr;
        document->setCacheIdentity(*own);
    }
    if (refill && !SoftDarkDocumentPool::trimmed(identity).empty()) {
        refillQueue()->async([url, identity] {
            if (pooledSoftDarkDocumentCount(identity) < 1) openPooledSoftDarkDocuments(url, identity, 1);
        });
    }
    document->setRetainedDelegate(std::move(delegate));
    return document;
}

void dropPooledSoftDarkDocuments(const std::string& identity) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty()) return;
    std::deque<std::shared_ptr<SoftDarkPDFDocument>> dropped;
    Pool& p = pool();
    std::lock_guard guard(p.lock);
    if (auto found = p.documents.find(key); found != p.documents.end()) {
        dropped = std::move(found->second);
        p.documents.erase(found);
    }
    removeFrom(p.order, key);
    forgetPageCount(p, key);
}

void prewarmPooledSoftDarkPage(const std::string& identity, std::size_t pageIndex) {
    const std::string key = SoftDarkDocumentPool::trimmed(identity);
    if (key.empty() || !SoftDarkPDF::isEnabledHere()) return;
    std::shared_ptr<SoftDarkPDFDocument> document;
    {
        Pool& p = pool();
        std::lock_guard guard(p.lock);
        const auto found = p.documents.find(key);
        if (found == p.documents.end() || found->second.empty()) return;
        document = found->second.front();
    }
    if (const auto page = document->page(pageIndex)) page->prewarmNow(false, SoftDarkDocumentPool::prewarmScale);
}

bool isShowingSoftDarkDocument(const std::shared_ptr<SoftDarkPDFDocument>& shown,
                               const std::shared_ptr<SoftDarkPDFDocument>& document) {
    if (!shown) return false;
    if (shown == document) return true;
    if (!document) return false;
    const std::string identity = shown->cacheIdentity();
    return !identity.empty() && identity == document->cacheIdentity();
}

}  // namespace quillar
