#include "Quillar/reader/pdfpane/rendering/PDFTileCache.h"

#include <algorithm>

namespace quillar {

std::shared_ptr<const platform::Bitmap> PDFTileCache::find(const PDFTileKey& key) {
    std::lock_guard lock(mutex_);
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, found->second);
    return found->second->bitmap;
}

bool PDFTileCache::contains(const PDFTileKey& key) const {
    std::lock_guard lock(mutex_);
    return index_.count(key) != 0;
}

void PDFTileCache::erase(Order::iterator entry) {
    cost_ -= entry->cost;
    index_.erase(entry->key);
    order_.erase(entry);
}

void PDFTileCache::insert(const PDFTileKey& key, std::shared_ptr<const platform::Bitmap> bitmap) {
    if (!bitmap) return;
    const std::size_t cost = costOf(*bitmap);
    std::lock_guard lock(mutex_);
    if (const auto found = index_.find(key); found != index_.end()) erase(found->second);
    if (cost > capacity_) return;
    while (!order_.empty() && cost_ + cost > capacity_) erase(std::prev(order_.end()));
    order_.push_front({key, std::move(bitmap), cost});
    index_[key] = order_.begin();
    cost_ += cost;
    peak_ = std::max(peak_, cost_);
}

void PDFTileCache::removeGenerationsBefore(std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    for (auto entry = order_.begin(); entry != order_.end();) {
        const auto next = std::next(entry);
        if (entry->key.generation < generation) erase(entry);
        entry = next;
    }
}

void PDFTileCache::clear() {
    std::lock_guard lock(mutex_);
    order_.clear();
    index_.clear();
    cost_ = 0;
}

std::size_t PDFTileCache::cost() const {
    std::lock_guard lock(mutex_);
    return cost_;
}

std::size_t PDFTileCache::peakCost() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

void PDFTileCache::resetPeak() {
    std::lock_guard lock(mutex_);
    peak_ = cost_;
}

std::size_t PDFTileCache::count() const {
    std::lock_guard lock(mutex_);
    return order_.size();
}

}  // namespace quillar
