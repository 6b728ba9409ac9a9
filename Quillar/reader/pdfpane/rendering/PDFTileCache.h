#pragma once
// Drawn pieces of pages (tiles, low-resolution page images) kept by their key, least recently used first out, within
// a cost limit: a bitmap costs its bytes (row bytes × rows). Thread-safe: render workers insert while the pane reads.
// A bitmap that alone costs more than the limit is not kept.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "Platform/graphics/Bitmap.h"
#include "Quillar/reader/pdfpane/rendering/PDFTileKey.h"

namespace quillar {

class PDFTileCache {
public:
    static constexpr std::size_t defaultCapacity = std::size_t{128} << 20;

    explicit PDFTileCache(std::size_t capacity = defaultCapacity) : capacity_(capacity) {}

    // The bitmap of the key, now the most recently used; null when none is kept.
    std::shared_ptr<const platform::Bitmap> find(const PDFTileKey& key);
    // Whether the key is kept, without counting as a use.
    bool contains(const PDFTileKey& key) const;
    // Keeps the bitmap (replacing one of the same key) as the most recently used, and lets the least recently used
    // go until the cost is within the limit.
    void insert(const PDFTileKey& key, std::shared_ptr<const platform::Bitmap> bitmap);
    // Lets go of every piece of an earlier install.
    void removeGenerationsBefore(std::uint64_t generation);
    void clear();

    std::size_t capacity() const { return capacity_; }
    std::size_t cost() const;
    // The highest cost since made or since resetPeak().
    std::size_t peakCost() const;
    void resetPeak();
    std::size_t count() const;

    static std::size_t costOf(const platform::Bitmap& bitmap) {
        return bitmap.bytesPerRow() * static_cast<std::size_t>(bitmap.height);
    }

private:
    struct Entry {
        PDFTileKey key;
        std::shared_ptr<const platform::Bitmap> bitmap;
        std::size_t cost = 0;
    };
    using Order = std::list<Entry>;  // most recently used first

    void erase(Order::iterator entry);

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    Order order_;
    std::unordered_map<PDFTileKey, Order::iterator, PDFTileKey::Hash> index_;
    std::size_t cost_ = 0;
    std::size_t peak_ = 0;
};

}  // namespace quillar
