#pragma once
// What an ink canvas does with input, without any view: it draws strokes with an inking tool, removes whole strokes
// with the vector eraser, selects strokes with the lasso and moves them by their transforms, and keeps its own undo
// stack. The view feeds it samples in page points and draws what it holds.
//
// A drawing set from outside (setDrawing) is programmatic: it is reported with userEdit false, it drops the lasso
// selection, and it never loses a stroke in progress: that stroke goes on and joins the new drawing at its end.
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/ink/Drawing.h"
#include "Platform/ink/Tool.h"
#include "Quillar/ink/canvas/InkInputSample.h"

namespace quillar {

class InkCanvasController {
public:
    // How close (page points) the eraser must come to a stroke's line to remove it, beyond the stroke's own width.
    static constexpr double eraserRadius = 4;
    // How far (page points) outside the selected strokes a press still grabs them.
    static constexpr double selectionSlack = 8;

    InkCanvasController();

    const platform::ink::Drawing& drawing() const { return drawing_; }
    // Programmatic: never an undo step, never a user edit.
    void setDrawing(platform::ink::Drawing drawing);

    const platform::ink::Tool& tool() const { return tool_; }
    // A new tool ends a lasso selection; a gesture under way keeps the tool it began with.
    void setTool(platform::ink::Tool tool);

    // Input. begin() while a gesture runs is ignored; move() and end() without one are ignored.
    void begin(const InkInputSample& sample);
    void move(const InkInputSample& sample);
    void end(const InkInputSample& sample);
    // Drops the gesture: a stroke in progress is not added, an erase or a move is taken back.
    void cancel();
    bool isStroking() const { return gesture_ != Gesture::none; }

    // The stroke being drawn, in page points (none unless an inking tool draws).
    const std::optional<platform::ink::Stroke>& liveStroke() const { return live_; }
    // The lasso loop being drawn.
    const std::vector<Point>& lassoLoop() const { return loop_; }
    // Indices into drawing() of the selected strokes, ascending.
    const std::vector<std::size_t>& selection() const { return selection_; }
    // The box around the selected strokes; null without a selection.
    Rect selectionBounds() const;

    // Undo: every user edit is one step (a stroke, an erase gesture, a move).
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    void clearUndo();

    // Told of every change of the drawing, with whether the user made it (strokes, erases, moves, undo and redo).
    void onDrawingChanged(std::function<void(bool userEdit)> handler) { onDrawingChanged_ = std::move(handler); }
    // Told when the live stroke, the lasso loop or the selection changed, so the view redraws them.
    void onLiveChanged(std::function<void()> handler) { onLiveChanged_ = std::move(handler); }

    // Whether a stroke passes within `radius` of the segment a–b (page points), its own width and transform counted.
    static bool strokeTouches(const platform::ink::Stroke& stroke, Point a, Point b, double radius);
    // Whether every point of the stroke, placed by its transform, lies inside the closed loop.
    static bool strokeEnclosed(const platform::ink::Stroke& stroke, const std::vector<Point>& loop);

private:
    enum class Gesture { none, inking, erasing, lassoing, moving };
    struct Step {
        platform::ink::Drawing before;
        platform::ink::Drawing after;
    };

    void commit(platform::ink::Drawing before, platform::ink::Drawing after);
    void eraseAlong(Point from, Point to);
    void rebuildLive();
    void applyMove(Point delta);
    void notifyDrawing(bool userEdit);
    void notifyLive();

    platform::ink::Drawing drawing_;
    platform::ink::Tool tool_;
    Gesture gesture_ = Gesture::none;

    // Inking.
    platform::ink::InkingTool strokeTool_;
    std::vector<platform::ink::StrokePoint> points_;
    double strokeStart_ = 0;
    double creationDate_ = 0;
    std::optional<platform::ink::Stroke> live_;

    // Erasing and moving: the drawing as the gesture began (after any drawing set meanwhile).
    platform::ink::Drawing gestureBase_;
    Point lastPoint_;
    bool erased_ = false;

    // Lasso.
    std::vector<Point> loop_;
    std::vector<std::size_t> selection_;
    Point moveStart_;

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::function<void(bool)> onDrawingChanged_;
    std::function<void()> onLiveChanged_;
};

}  // namespace quillar
