#include "Quillar/reader/softdark/cache/SoftDarkPageImageCache.h"

namespace quillar {

SoftDarkPageImageCache& SoftDarkPageImageCache::shared() {
    // Never freed: background bakes may still store into it while the process ends.
    static SoftDarkPageImageCache* cache = new SoftDarkPageImageCache();
    return *cache;
}

SoftDarkPageImageCache::SoftDarkPageImageCache(std::size_t costLimit) : costLimit_(costLimit) {}

std::uint64_t SoftDarkPageImageCache::generation() const {
    std::lock_guard guard(mutex_);
    return generation_;
}

void SoftDarkPageImageCache::raiseGeneration() {
    std::lock_guard guard(mutex_);
    ++generation_;
    order_.clear();
    index_.clear();
    totalCost_ = 0;
}

std::optional<SoftDarkPageImageCache::Entry> SoftDarkPageImageCache::validEntry(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return std::nullopt;
    if (found->second->second.generation != generation_) {
        erase(key);
        return std::nullopt;
    }
    order_.splice(order_.begin(), order_, found->second);
    return found->second->second;
}

void SoftDarkPageImageCache::erase(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return;
    if (found->second->second.image) totalCost_ -= cost(*found->second->second.image);
    order_.erase(found->second);
    index_.erase(found);
}

void SoftDarkPageImageCache::put(const std::string& key, Entry entry) {
    erase(key);
    if (!entry.image) return;
    const std::size_t size = cost(*entry.image);
    // An image larger than the whole cache would only push everything else out and go itself.
    if (size > costLimit_) return;
    while (!order_.empty() && totalCost_ + size > costLimit_) erase(order_.back().first);
    order_.emplace_front(key, std::move(entry));
    index_[key] = order_.begin();
    totalCost_ += size;
}

std::optional<SoftDarkPageImageCache::Entry> SoftDarkPageImageCache::entry(const std::string& key) {
    std::lock_guard guard(mutex_);
    return validEntry(key);
}

void SoftDarkPageImageCache::store(const std::string& key, Entry entry) {
    std::lock_guard guard(mutex_);
    put(key, std::move(entry));
}

bool SoftDarkPageImageCache::storeImage(const std::string& token, std::shared_ptr<const platform::Bitmap> image,
                                        double scale, std::uint64_t generation, Replace replace) {
    if (!image) return false;
    std::lock_guard guard(mutex_);
    if (generation != generation_) return false;
    if (replace == Replace::unlessSharper) {
        if (const auto existing = validEntry(token); existing && existing->scale > scale + 0.01) return false;
    }
    put(token, Entry{std::move(image), scale, generation});
    return index_.count(token) > 0;
}

std::shared_ptr<const platform::Bitmap> SoftDarkPageImageCache::proxyImage(const std::string& token) {
    std::lock_guard guard(mutex_);
    const auto found = validEntry(proxyKey(token));
    return found ? found->image : nullptr;
}

bool SoftDarkPageImageCache::storeProxy(std::shared_ptr<const platform::Bitmap> image, const std::string& token,
                                        std::uint64_t generation) {
    if (!image) return false;
    std::lock_guard guard(mutex_);
    if (generation != generation_) return false;
    const std::string key = proxyKey(token);
    put(key, Entry{std::move(image), 0, generation});
    return index_.count(key) > 0;
}

std::string SoftDarkPageImageCache::pageState(const std::string& token) {
    std::lock_guard guard(mutex_);
    if (validEntry(token)) return "bake";
    return validEntry(proxyKey(token)) ? "proxy" : "none";
}

void SoftDarkPageImageCache::remove(const std::string& key) {
    std::lock_guard guard(mutex_);
    erase(key);
}

void SoftDarkPageImageCache::removeImages(const std::string& token) {
    std::lock_guard guard(mutex_);
    erase(token);
    erase(proxyKey(token));
}

void SoftDarkPageImageCache::removeAll() {
    std::lock_guard guard(mutex_);
    order_.clear();
    index_.clear();
    totalCost_ = 0;
}

std::size_t SoftDarkPageImageCache::totalCost() const {
    std::lock_guard guard(mutex_);
    return totalCost_;
}

std::size_t SoftDarkPageImageCache::count() const {
    std::lock_guard guard(mutex_);
    return order_.size();
}

}  // namespace quillar
