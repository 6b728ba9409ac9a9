#pragma once
// The process-wide soft-dark machinery shared by every reader pane and the renderer's threads:
// - the switch (isEnabled) and the number of withDisabled scopes active anywhere, both under the state lock;
// - three flags of the current thread (off inside withDisabled; forwarding a draw to the page layer's own drawing;
//   baking a page bitmap), each set by a scope that restores the value it found, so scopes nest;
// - short-lived signals (zooming, scrolling, scale just changed, document just installed, selection present) that the
//   page draw reads from any thread: atomics, cleared by main-queue work that a new raise replaces;
// - renderLock, which guards the soft-dark documents' mark bookkeeping against the drawing threads;
// - the names of the two notifications the renderer posts, and the soft-dark log.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "Platform/geometry/Rect.h"
#include "Platform/graphics/Bitmap.h"
#include "Platform/graphics/GraphicsTypes.h"
#include "Quillar/reader/softdark/scanners/SoftDarkBitmapView.h"

namespace quillar {

class SerialQueue;
class SoftDarkPDFDocument;
class SoftDarkPaneSurface;
class SoftDarkViewNode;

class SoftDarkPDF {
public:
    SoftDarkPDF() = delete;

    // Posted with the page (a std::shared_ptr<SoftDarkPDFPage>) as the object: fresh dark content was drawn / a
    // refined page image is ready.
    static constexpr const char* didBlitNotification = "SoftDarkPDF.didBlit";
    static constexpr const char* didRefineNotification = "SoftDarkPDF.didRefine";

    // Grey level of the dark paper, and the paper colour of light pages.
    static constexpr double paperLevel = 0.12;
    // Grey level black ink turns to on dark pages.
    static constexpr double inkLevel = 0.86;
    // Whether a drawn bake bitmap is (nearly) all white (SoftDarkPDF+Bake.cpp).
    static bool isBitmapBlank(const SoftDarkBitmapView& bitmap);
    static constexpr platform::RGBAColor lightPaperColor{0.96, 0.94, 0.90, 1};

    // The switch, read and written under the state lock.
    static bool isEnabled();
    static void setEnabled(bool enabled);
    // The reader's switch of soft-dark rendering: the switch set, and the page image cache one generation on and
    // emptied, so that no image of the other look is shown and no bake begun before it is stored.
    static void applySoftDarkSwitch(bool enabled);
    static int disabledCount();
    // The switch is on and this thread is not inside a withDisabled scope. The thread's flag is read only while some
    // scope is active anywhere.
    static bool isEnabledHere();

    static bool isDisabledOnCurrentThread();
    static bool isForwardingToPDFKit();
    static bool isBakingPageBitmap();

    // Soft-dark is off for this thread while the scope lives (the annotated-PDF export renders its pages so).
    class DisabledScope {
    public:
        DisabledScope();
        ~DisabledScope();
        DisabledScope(const DisabledScope&) = delete;
        DisabledScope& operator=(const DisabledScope&) = delete;

    private:
        bool previous_;
    };
    template <typename Body>
    static decltype(auto) withDisabled(Body&& body) {
        DisabledScope scope;
        return std::forward<Body>(body)();
    }

    // Set while the renderer hands a draw to the page layer's own drawing, so that it does not come back dark.
    class ForwardingScope {
    public:
        ForwardingScope();
        ~ForwardingScope();
        ForwardingScope(const ForwardingScope&) = delete;
        ForwardingScope& operator=(const ForwardingScope&) = delete;

    private:
        bool previous_;
    };
    // Set while the renderer draws a page into a bitmap to bake or scan it: the app's marks draw nothing then.
    class BakingScope {
    public:
        BakingScope();
        ~BakingScope();
        BakingScope(const BakingScope&) = delete;
        BakingScope& operator=(const BakingScope&) = delete;

    private:
        bool previous_;
    };

    // Signals. Raising happens on the main thread; the clearing runs on MainQueue::shared().
    static constexpr double zoomClearDelay = 0.1;
    static constexpr double scrollingDuration = 0.15;
    static constexpr double scaleChangedDuration = 0.8;
    static constexpr double documentInstalledDuration = 1.0;

    static bool zoomActive();
    // The zoom overlay raises the signal at the pinch's begin and changes: the pending clearing is called off and
    // none is scheduled until clearZoomSignalSoon (the pinch ended).
    static void raiseZoomSignal();
    static void clearZoomSignalSoon();
    static bool scrollingRecently();
    static void noteScrolling();
    static bool scaleChangedRecently();
    static void noteScaleChanged();
    static bool documentInstalledRecently();
    static void noteDocumentInstalled();
    static bool selectionActive();
    // Stores whether the pane has a selection; with soft-dark on here, the pane is repainted when either the new or
    // the previous value is true (selection-aware drawing changes with it).
    static void noteSelectionPresence(bool present, SoftDarkPaneSurface& pane);

    // With soft-dark on here, no pinch going and a document shown: prewarms the visible pages and repaints the pane.
    static void refreshSoftDarkViews(SoftDarkPaneSurface& pane);
    // Asks at most the first two visible soft-dark pages for an exact image at the pane's pixel scale (to the
    // hundredth, 1 at most 1), unless that scale is above maximumPrewarmScale or the image would exceed
    // maximumPrewarmPixels.
    static constexpr double maximumPrewarmScale = 5;
    static constexpr double maximumPrewarmPixels = 12'000'000;
    static void prewarmVisiblePages(SoftDarkPaneSurface& pane);
    // Marks the node and everything inside it for drawing again, skipping the zoom snapshot's subtree.
    static void setNeedsDisplayRecursively(SoftDarkViewNode& node);
    // Gives the pane's pages the paper colour of the current state: dark grey with soft-dark on here, else light.
    static void applySoftDarkAppearance(SoftDarkPaneSurface& pane);
    static platform::RGBAColor pageBackgroundColor();

    // Guards the soft-dark documents' mark bookkeeping (annotated pages, signatures, hidden embedded marks).
    static std::mutex& renderLock();

    // One line on the soft-dark log (stderr, prefixed "[softDarkScale] ").
    static void log(const std::string& message);
    using LogSink = std::function<void(const std::string& line)>;
    // Replaces where log lines go; an empty sink restores stderr.
    static void setLogSinkForTesting(LogSink sink);

    // Bakes away from the drawing threads (SoftDarkPDF+Bakes.cpp): the two serial queues (made on first use), the
    // tokens whose full-page bake runs (a claim keeps a second bake of the token from starting), the largest scale
    // prewarm requests asked for that no worker has taken yet, and the page proxies.
    static constexpr const char* backgroundRenderQueueLabel = "lexomir.softdark.backgroundRender";
    static constexpr const char* openingPageQueueLabel = "lexomir.softdark.openingPage";
    static std::shared_ptr<SerialQueue> backgroundRenderQueue();
    static std::shared_ptr<SerialQueue> openingPageQueue();
    // Waits for the bakes already queued to end. The PDF library's globals go with the process's exit handlers,
    // so a bake still running then would crash the exit: the app calls this before it returns from main.
    static void finishQueuedBakes();
    // Replaces the queues (none: the real ones, made anew on next use).
    static void setQueuesForTesting(std::shared_ptr<SerialQueue> backgroundRender,
                                    std::shared_ptr<SerialQueue> openingPage);
    // Whether the token was not claimed before; the claim is now this caller's, until releaseBake.
    static bool claimBake(const std::string& token);
    static void releaseBake(const std::string& token);
    static bool isBakeInFlight(const std::string& token);
    // Raises the token's pending prewarm scale to at least `scale`; whether a pending scale existed already.
    static bool raisePendingPrewarmScale(const std::string& token, double scale);
    // Takes the token's pending scale away; none when there was none.
    static std::optional<double> takePendingPrewarmScale(const std::string& token);
    static constexpr int proxyLongestSide = 640;
    // The image shrunk so that its longest side is exactly proxyLongestSide pixels (the other side rounded, at least
    // 1), with good filtering; the image itself when it is that small already; none when it cannot be made.
    static std::shared_ptr<const platform::Bitmap> makeProxyImage(const std::shared_ptr<const platform::Bitmap>& image);
    // The part of an image covering the page rectangle `covering` (display space) that lies in `target`, with that
    // part's own rectangle: the pixel rectangle is made integral (origin down, far edge up). The whole image when
    // the target holds the covered rectangle (within half a point); none when they share too little (a side of 0.5
    // point or less) or a side comes out below a pixel.
    struct Crop {
        std::shared_ptr<const platform::Bitmap> image;
        Rect rect;
    };
    static std::optional<Crop> crop(const std::shared_ptr<const platform::Bitmap>& image, const Rect& covering,
                                    const Rect& target);
    // Asks, on the opening-page queue, for the document's page at `index` baked at 2.5 (not exact) with soft-dark on.
    static constexpr double openingPageScale = 2.5;
    static void bakeOpeningPage(std::size_t index, SoftDarkPDFDocument& document);

    // Back to the state a process starts with: switch off, signals down, nothing pending, no claims.
    static void resetForTesting();
    static void resetBakesForTesting();
};

}  // namespace quillar
