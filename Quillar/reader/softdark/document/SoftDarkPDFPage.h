#pragma once
// One page of a SoftDarkPDFDocument: the page layer's page with the renderer's per-page state (under cacheLock, never
// held across a render) and the entry points of drawing. Safe on any thread.
//
// Its cache token keys every image of the page in the soft-dark image cache: the document's identity (or, without
// one, the document object's description), "#page" and the index; a page without a live document gets a fresh UUID
// that shares nothing. The token is fixed at first use.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/pdf/PDFPage.h"
#include "Quillar/reader/softdark/document/SoftDarkPageDrawList.h"
#include "Quillar/reader/softdark/scanners/SoftDarkBitmapView.h"
#include "Quillar/reader/softdark/scanners/SoftDarkPDFContentRegionScanner.h"

namespace quillar {

class SoftDarkPDFDocument;

class SoftDarkPDFPage : public std::enable_shared_from_this<SoftDarkPDFPage> {
    struct Passkey {};

public:
    // `document` is the document the page belongs to (none for a page on its own).
    static std::shared_ptr<SoftDarkPDFPage> make(platform::PDFPage page,
                                                 std::weak_ptr<SoftDarkPDFDocument> document = {});
    SoftDarkPDFPage(Passkey, platform::PDFPage page, std::weak_ptr<SoftDarkPDFDocument> document);
    SoftDarkPDFPage(const SoftDarkPDFPage&) = delete;
    SoftDarkPDFPage& operator=(const SoftDarkPDFPage&) = delete;

    const platform::PDFPage& pdf() const { return page_; }
    std::shared_ptr<SoftDarkPDFDocument> document() const { return document_.lock(); }
    // The page as shown (crop box, rotation applied), in points.
    Size displaySize() const { return displaySize_; }

    std::string cacheToken();

    // Per-page state of the renderer, each read or written under cacheLock. A region list whose generation is not 0
    // is emptied (and its generation reset) by the reader that finds it so.
    std::optional<std::vector<Rect>> cachedRasterRegions();
    void setCachedRasterRegions(std::vector<Rect> regions);
    bool offMainBakeFailed() const;
    void setOffMainBakeFailed(bool failed);
    std::optional<std::uint64_t> lastAppliedAnnotationSignature() const;
    // Stores the signature and answers the one it replaced.
    std::optional<std::uint64_t> swapLastAppliedAnnotationSignature(std::optional<std::uint64_t> signature);

    // The draw entry: with soft-dark on here, and this thread neither baking nor forwarding, the soft-dark draw
    // painted into a bitmap; otherwise the page layer's own drawing (the file's annotations shown). The part
    // `displayRect` of the page at `scale` pixels a point; none where nothing can be drawn.
    std::optional<platform::Bitmap> draw(const Rect& displayRect, double scale, std::stop_token stop = {});
    // The page layer's own drawing, with this thread marked as forwarding for its duration.
    std::optional<platform::Bitmap> forwardDrawToPDFKit(const Rect& displayRect, double scale,
                                                        std::stop_token stop = {}) const;
    // The soft-dark draw (SoftDarkPDFPage+Draw.cpp) of the part `visibleRect` (display space) at `deviceScale`
    // device pixels a point: what to show, from the image cache or bakes, with didBlit posted for every image shown.
    // With soft-dark off here, the page layer's own drawing of the visible part. Runs on render workers.
    SoftDarkPageDrawList drawSoftDark(const Rect& visibleRect, double deviceScale);
    // The screen's scale as the draw takes it (1 … 48), and the scale full pages are baked at (1 at most 1, else
    // at most 5, to the hundredth).
    static double clampedDeviceScale(double deviceScale);
    static double fullPageScale(double clampedScale);
    // A picture of the whole page stretched to `pixelSize` (thumbnails, sidebar images) in Bitmap::Format::bgrx8:
    // light as the page layer draws it, or dark (soft-dark on here, not baking) from the cached image, else the
    // proxy, else a bake of its own. An empty bitmap when a side of the page or of the size is not positive.
    platform::Bitmap renderImage(Size pixelSize);

    // Baking (SoftDarkPDFPage+Bake.cpp). Rectangles are in display space (points, the page as shown, y down).
    // What a bake gives: the dark bitmap (bgrx8, shared and never changed again), none when the page could not be
    // drawn; and whether it may be cached (not for a full page that came out blank on a page without text).
    struct BakeResult {
        std::shared_ptr<const platform::Bitmap> image;
        bool cacheable = false;
    };
    // Where a bake's time went, for measuring.
    struct BakeTimings {
        double renderMs = 0;
        double transformMs = 0;
        double contentScanMs = 0;
        double rasterScanMs = 0;
    };
    // The part `displayRect` of the page at `scale` pixels a point, dark, with its pictures and coloured drawings in
    // their own colours dimmed. This thread counts as baking throughout.
    BakeResult bakeBitmap(const Rect& displayRect, double scale, BakeTimings* timings = nullptr);
    // The page's content alone (no annotations) on white.
    std::optional<platform::Bitmap> drawPageContent(const Rect& displayRect, double scale) const;
    // The content regions to keep, grown by half a point: page backgrounds and full-page pictures are left out, the
    // latter reported so that the raster scan looks inside them.
    struct ContentRegions {
        std::vector<Rect> rects;
        bool droppedFullPageImage = false;
    };
    ContentRegions contentRegions();
    // A bitmap a bake has just drawn, which the raster scan reuses when it is sharp enough and shows the whole page.
    struct RasterCandidate {
        SoftDarkBitmapView bitmap;
        Rect displayRect;
        double scale = 0;
    };
    // Picture rectangles found in a drawing of the whole page.
    std::vector<Rect> rasterRegions(const std::optional<RasterCandidate>& candidate);
    // Draws `displayRect` at `scale` and scans it for pictures; none when it cannot be drawn.
    std::optional<std::vector<Rect>> renderForRasterScan(const Rect& displayRect, double scale) const;
    // The page's content regions (raw PDF user space) as scanned, under cacheLock like the other per-page state.
    std::optional<std::vector<SoftDarkPDFContentRegionScanner::Region>> cachedRegions();
    void setCachedRegions(std::vector<SoftDarkPDFContentRegionScanner::Region> regions);

    // The page image cache and background bakes (SoftDarkPDFPage+Cache.cpp). Bakes here are of the whole page.
    static constexpr double scaleTolerance = 0.01;
    static constexpr double fullPagePixelLimit = 12'000'000;
    static constexpr int lastBakeRetry = 24;
    static constexpr double bakeRetryDelay = 0.08;
    Rect wholePageRect() const { return Rect(0, 0, displaySize_.width, displaySize_.height); }
    // Starts a background bake at `scale` when no bake of the page runs; otherwise looks again after the retry delay
    // (the first look is attempt 0), up to lastBakeRetry times, and posts didRefine once an image of the scale is
    // there. Returns at once.
    void scheduleFullPageBake(int attempt, double scale);
    // Asks for the page's image at `scale` (1 … 5) ahead of drawing: nothing when a cached image satisfies it (exact:
    // within 1 % of the scale; otherwise at least the scale less 0.01), else the background queue bakes the largest
    // scale asked for meanwhile. Returns at once. A prewarm scheduler installed for testing takes the request instead.
    void schedulePrewarm(bool exact, double scale);
    using PrewarmScheduler = std::function<void(SoftDarkPDFPage& page, bool exact, double scale)>;
    static void setPrewarmScheduler(PrewarmScheduler scheduler);
    // The prewarm itself, on the caller's thread: false only when another bake of the page is in flight. A page that
    // would take more than fullPagePixelLimit pixels does nothing.
    bool prewarmNow(bool exact, double scale);
    // Makes the page's proxy when there is none (soft-dark on here).
    void ensureProxy();
    // Posts SoftDarkPDF::didRefineNotification / didBlitNotification with this page.
    void postDidRefine();
    void postDidBlit();

private:
    static void runFullPageBake(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token,
                                std::uint64_t generation, double scale);
    static void retryFullPageBake(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token, double scale,
                                  int attempt);
    static void runPendingPrewarm(const std::weak_ptr<SoftDarkPDFPage>& weak, const std::string& token, bool exact,
                                  int attempt);
    void requestPrewarm(bool exact, double scale);
    // Adds the image over `rect` with the file's marks over it, and posts didBlit.
    void blit(SoftDarkPageDrawList& list, std::shared_ptr<const platform::Bitmap> image, const Rect& rect,
              double scale, double deviceScale, SoftDarkPageDrawList::Source source);
    // After a failed bake of `rect`: the proxy's part of it, a bake at low resolution, or the dark paper.
    void drawFallback(SoftDarkPageDrawList& list, const Rect& rect, const Rect& page, double deviceScale);

    platform::PDFPage page_;
    std::weak_ptr<SoftDarkPDFDocument> document_;
    Size displaySize_;

    mutable std::mutex cacheLock_;
    std::optional<std::vector<Rect>> cachedRasterRegions_;
    std::uint64_t cachedRasterRegionsGeneration_ = 0;
    std::optional<std::vector<SoftDarkPDFContentRegionScanner::Region>> cachedRegions_;
    std::uint64_t cachedRegionsGeneration_ = 0;
    std::optional<std::string> cacheToken_;
    bool offMainBakeFailed_ = false;
    std::optional<std::uint64_t> lastAppliedAnnotationSignature_;
};

}  // namespace quillar
