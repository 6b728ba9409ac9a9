#pragma once
// Ink on in reading mode: the pen the reading-mode view passes down to its surface, and the coordinator of the
// writing canvas laid over the reading column. The canvas never keeps ink: every finished stroke goes to the view's
// handler (which stores it against its row) and the canvas is emptied; what the user then sees is drawn from the
// stored ink. The coordinator also reports the pen going down and coming up, a lift shorter than half a second
// keeping it down. Main thread only; the coordinator's delayed work goes through the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/ink/Color.h"
#include "Platform/ink/InkingTool.h"
#include "Platform/ink/Stroke.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/preferences/QuillarPenColor.h"
#include "Quillar/foundation/preferences/QuillarPenWidth.h"

namespace quillar {

class MainQueue;
class ReadingTextViewRegistry;

struct ReadingModeInkOverlay {
    using StrokeHandler = std::function<void(const platform::ink::Stroke&)>;

    QuillarPenColor penColor = QuillarPenColor::black;
    QuillarPenWidth penWidth = QuillarPenWidth::medium;
    bool eraserEnabled = false;
    StrokeHandler onStrokeAdded;
    std::shared_ptr<ReadingTextViewRegistry> registry;

    // The eraser is a gray marker (its strokes are handed over like any other, the receiver erases with them).
    static constexpr double eraserWidth = 14;
    static constexpr platform::ink::Color eraserColor{142.f / 255, 142.f / 255, 147.f / 255, 0.45f};

    // The pen: 1.5 · 2^w points wide for the w-th width (1.5, 3, 6) in the pen colour; or the eraser marker.
    platform::ink::InkingTool tool() const;

    // What the hover ring over the canvas shows for the current tool.
    struct HoverStyle {
        platform::ink::Color color;
        double diameter = 0;
        bool eraser = false;
        bool operator==(const HoverStyle&) const = default;
    };
    // The eraser's gray at its width; the pen's colour at its width, never below 4.
    HoverStyle hoverStyle() const;

    class Coordinator;
};

class ReadingModeInkOverlay::Coordinator : public std::enable_shared_from_this<ReadingModeInkOverlay::Coordinator> {
public:
    // The canvas as the coordinator sees it.
    class Canvas {
    public:
        virtual ~Canvas() = default;
        virtual std::vector<platform::ink::Stroke> strokes() const = 0;
        // Replaces the drawing by an empty one; tells the coordinator through drawingDidChange as any change.
        virtual void clearDrawing() = 0;
    };

    // A lift of the pen shorter than this keeps it down.
    static constexpr Duration penUpDelay = std::chrono::milliseconds(500);

    // Made shared: the pen-up wait holds it weakly.
    static std::shared_ptr<Coordinator> make(StrokeHandler onStrokeAdded);
    static std::shared_ptr<Coordinator> make(StrokeHandler onStrokeAdded, MainQueue& queue);

    StrokeHandler onStrokeAdded;
    bool isClearing = false;
    std::size_t processedStrokeCount = 0;
    std::function<std::optional<HoverStyle>()> hoverStyle = [] { return std::optional<HoverStyle>(); };
    std::function<void(bool)> onPenChange = [](bool) {};
    bool penIsDown = false;
    std::uint64_t toolUses = 0;

    // The canvas's drawing changed: every stroke not yet handed over goes, in order, to the pencil trace and to
    // onStrokeAdded, is counted in the usage meter (and the first-ink milestone) on the main queue; then the canvas
    // is emptied and a pen that was down is reported up.
    void drawingDidChange(Canvas& canvas);
    void didBeginUsingTool();
    void didEndUsingTool();

private:
    Coordinator(StrokeHandler onStrokeAdded, MainQueue& queue);
    MainQueue& queue_;
};

}  // namespace quillar
