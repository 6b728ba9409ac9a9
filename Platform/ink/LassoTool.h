#pragma once
// The tool that selects strokes by drawing a loop around them.
namespace quillar::platform::ink {

struct LassoTool {
    bool operator==(const LassoTool&) const = default;
};

}  // namespace quillar::platform::ink
