#pragma once
// The vector eraser: a stroke it touches is removed whole (it never cuts strokes into pieces).
namespace quillar::platform::ink {

struct EraserTool {
    bool operator==(const EraserTool&) const = default;
};

}  // namespace quillar::platform::ink
