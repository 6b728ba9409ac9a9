#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/reading/ReadingModeInkOverlay.h"
#include "Quillar/telemetry/QuillarMilestones.h"
#include "Quillar/telemetry/QuillarUsageMeter.h"

namespace quillar {

using Coordinator = ReadingModeInkOverlay::Coordinator;

Coordinator::Coordinator(StrokeHandler onStrokeAdded, MainQueue& queue)
    : onStrokeAdded(std::move(onStrokeAdded)), queue_(queue) {}

std::shared_ptr<Coordinator> Coordinator::make(StrokeHandler onStrokeAdded) {
    return make(std::move(onStrokeAdded), MainQueue::shared());
}

std::shared_ptr<Coordinator> Coordinator::make(StrokeHandler onStrokeAdded, MainQueue& queue) {
    return std::shared_ptr<Coordinator>(new Coordinator(std::move(onStrokeAdded), queue));
}

void Coordinator::drawingDidChange(Canvas& canvas) {
    if (isClearing) return;
    const std::vector<platform::ink::Stroke> strokes = canvas.strokes();
    if (strokes.size() <= processedStrokeCount) return;
    for (std::size_t i = processedStrokeCount; i < strokes.size(); ++i) {
        PencilTraceHook::shared().recordStroke(strokes[i], PencilTraceSurface::reading, std::nullopt, std::nullopt,
                                               std::nullopt);
        if (onStrokeAdded) onStrokeAdded(strokes[i]);
        queue_.post([] {
            QuillarUsageMeter::shared().countReadingStroke();
            QuillarMilestones::shared().record(QuillarMilestones::Step::firstInk);
        });
    }
    isClearing = true;
    canvas.clearDrawing();
    processedStrokeCount = 0;
    isClearing = false;
    if (penIsDown) {
        penIsDown = false;
        onPenChange(false);
    }
}

void Coordinator::didBeginUsingTool() {
    ++toolUses;
    if (!penIsDown) {
        penIsDown = true;
        onPenChange(true);
    }
}

void Coordinator::didEndUsingTool() {
    const std::uint64_t use = toolUses;
    queue_.postAfter(penUpDelay, [weak = weak_from_this(), use] {
        const auto self = weak.lock();
        if (!self || self->toolUses != use || !self->penIsDown) return;
        self->penIsDown = false;
        self->onPenChange(false);
    });
}

}  // namespace quillar
