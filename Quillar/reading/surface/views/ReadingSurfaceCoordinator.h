#pragma once
// The reading surface's side of reading-mode ink: the rows the ink overlay draws (decoded through the render cache),
// the ink version that empties the cache, and the writing canvas with its coordinator, made while ink is on and
// removed when it goes off. The surface's collection item (the scrolling column) is given; the overlay is made in it
// for the surface's lifetime, and both the overlay and the canvas are framed at the visible rectangle at every
// layout pass. Main thread only.
#include <QPointer>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Platform/ink/DrawingPolicy.h"
#include "Quillar/ink/reading/ReadingInkRenderCache.h"
#include "Quillar/ink/reading/ReadingModeInkOverlay.h"
#include "Quillar/ink/views/ReadingInkOverlayItem.h"
#include "Quillar/reading/layout/ReadingBlock.h"

class QQuickItem;

namespace quillar {

class ReadingInkCanvasView;

class ReadingSurfaceCoordinator {
public:
    // The reading-mode view's ink-strokes function: a block, its row size and the live text scale to the render
    // strokes of the block's stored ink.
    using InkStrokes = std::function<std::vector<ReadingInkRenderStroke>(const ReadingBlock&, Size, double)>;

    // What the column shows: its reading blocks, the layout frame of each column item (none for an item not laid
    // out), the column's top inset and the live text scale.
    struct Column {
        std::vector<ReadingBlock> blocks;
        std::vector<std::optional<Rect>> itemFrames;
        double verticalInset = 0;
        double liveTextScale = 1;
    };

    explicit ReadingSurfaceCoordinator(QQuickItem* collectionView);
    ~ReadingSurfaceCoordinator();
    ReadingSurfaceCoordinator(const ReadingSurfaceCoordinator&) = delete;
    ReadingSurfaceCoordinator& operator=(const ReadingSurfaceCoordinator&) = delete;

    void setColumn(Column column) { column_ = std::move(column); }
    void setInkStrokes(InkStrokes inkStrokes) { inkStrokes_ = std::move(inkStrokes); }

    // The overlay rows of the column items the rectangle covers that have ink, decoded at most once per block, row
    // size and scale between ink versions.
    std::vector<ReadingInkOverlayItem::Row> rows(const QRectF& rect);
    // A new ink version empties the cache and redraws the overlay; the same one does nothing.
    void update(std::int64_t inkVersion);
    // Ink on (an overlay value) makes the canvas when there is none and applies the pen, the drawing policy and the
    // handler; ink off removes the canvas and its coordinator and resets the pen state.
    void applyInk(const std::optional<ReadingModeInkOverlay>& overlay, platform::ink::DrawingPolicy policy);
    // The layout pass: the overlay and the canvas framed at the visible rectangle (collection coordinates).
    void layout(const QRectF& visibleRect);

    ReadingInkOverlayItem* overlay() const { return overlay_; }
    ReadingInkCanvasView* canvas() const;
    const std::shared_ptr<ReadingModeInkOverlay::Coordinator>& inkCoordinator() const { return coordinator_; }
    ReadingInkRenderCache& cache() { return *cache_; }
    // Told true when the pen goes down on the canvas and false when it comes up.
    std::function<void(bool)> onPenChange;
    bool penIsDown() const { return penIsDown_; }

private:
    void removeCanvas();

    QPointer<QQuickItem> collection_;
    QPointer<ReadingInkOverlayItem> overlay_;
    QPointer<QQuickItem> canvas_;
    std::shared_ptr<ReadingModeInkOverlay::Coordinator> coordinator_;
    std::shared_ptr<ReadingTextViewRegistry> registry_;
    std::shared_ptr<ReadingInkRenderCache> cache_ = std::make_shared<ReadingInkRenderCache>();
    std::optional<std::int64_t> appliedInkVersion_;
    Column column_;
    InkStrokes inkStrokes_;
    QRectF visibleRect_;
    bool penIsDown_ = false;
    // Shared with the canvas coordinator's pen callback, which holds it weakly.
    std::shared_ptr<ReadingSurfaceCoordinator*> self_ = std::make_shared<ReadingSurfaceCoordinator*>(this);
};

}  // namespace quillar
