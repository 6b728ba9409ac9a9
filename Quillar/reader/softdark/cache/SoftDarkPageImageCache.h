#pragma once
// The process-wide cache of baked dark page images, keyed by page cache token, so that every document of one file
// shares them; beside each page's full image, under the token + "#proxy", a small proxy shown scaled up when nothing
// sharper is at hand.
//
// Entries belong to a generation; one of another generation than the current counts as absent and is removed by the
// reader that finds it. Raising the generation (soft-dark switched on or off) empties the cache, and work begun in an
// older generation then stores nothing. The cache keeps at most costLimit bytes (bytes per row times rows of each
// image), letting the least recently used entries go first. Thread-safe.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/graphics/Bitmap.h"

namespace quillar {

class SoftDarkPageImageCache {
public:
    struct Entry {
        std::shared_ptr<const platform::Bitmap> image;
        double scale = 0;  // pixels per point; 0 for a proxy
        std::uint64_t generation = 0;
    };
    // How a new full-page image meets one already there.
    enum class Replace {
        always,
        unlessSharper,  // a valid entry of a scale above the new one's + 0.01 stays
    };

    static constexpr std::size_t defaultCostLimit = 268'435'456;
    static constexpr const char* proxySuffix = "#proxy";

    static SoftDarkPageImageCache& shared();
    explicit SoftDarkPageImageCache(std::size_t costLimit = defaultCostLimit);
    SoftDarkPageImageCache(const SoftDarkPageImageCache&) = delete;
    SoftDarkPageImageCache& operator=(const SoftDarkPageImageCache&) = delete;

    std::uint64_t generation() const;
    // One generation on, and nothing kept.
    void raiseGeneration();

    // The entry under the key when it is of the current generation; one of another is removed.
    std::optional<Entry> entry(const std::string& key);
    // Puts the entry under the key as it is.
    void store(const std::string& key, Entry entry);
    // Stores the full-page image of a token, baked at `scale` in `generation`: nothing when that generation has
    // passed, or by the rule of `replace`. Whether it was stored.
    bool storeImage(const std::string& token, std::shared_ptr<const platform::Bitmap> image, double scale,
                    std::uint64_t generation, Replace replace);
    // The token's proxy of the current generation; a stale one is removed.
    std::shared_ptr<const platform::Bitmap> proxyImage(const std::string& token);
    // Stores the image as the token's proxy when `generation` is still the current one. Whether it was stored.
    bool storeProxy(std::shared_ptr<const platform::Bitmap> image, const std::string& token, std::uint64_t generation);

    // What the cache holds for a page, as the diagnostics name it: "bake" (a full-page image), "proxy", "none".
    std::string pageState(const std::string& token);

    void remove(const std::string& key);
    // The token's full-page image and its proxy (the page's marks changed).
    void removeImages(const std::string& token);
    void removeAll();

    std::size_t costLimit() const { return costLimit_; }
    std::size_t totalCost() const;
    std::size_t count() const;
    static std::size_t cost(const platform::Bitmap& image) { return image.bytesPerRow() * std::size_t(image.height); }
    static std::string proxyKey(const std::string& token) { return token + proxySuffix; }

private:
    using Order = std::list<std::pair<std::string, Entry>>;
    // Under mutex_.
    std::optional<Entry> validEntry(const std::string& key);
    void put(const std::string& key, Entry entry);
    void erase(const std::string& key);

    const std::size_t costLimit_;
    mutable std::mutex mutex_;
    std::uint64_t generation_ = 0;
    Order order_;  // most recently used first
    std::unordered_map<std::string, Order::iterator> index_;
    std::size_t totalCost_ = 0;
};

}  // namespace quillar
