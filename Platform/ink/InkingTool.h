#pragma once
// The tool that draws new strokes: an ink type, a colour and a width, the width kept within the range the ink type
// allows.
#include "Platform/ink/Ink.h"

namespace quillar::platform::ink {

class InkingTool {
public:
    struct WidthRange {
        double minimum = 0;
        double maximum = 0;
        bool operator==(const WidthRange&) const = default;
    };

    // 0.5 to 32 for every ink type.
    static WidthRange validWidthRange(InkType type);

    // The width is clamped into validWidthRange(type); a width that is not a number becomes the smallest.
    InkingTool(InkType type, Color color, double width);

    InkType inkType() const { return ink_.type; }
    const Color& color() const { return ink_.color; }
    const Ink& ink() const { return ink_; }
    double width() const { return width_; }

    bool operator==(const InkingTool&) const = default;

private:
    Ink ink_;
    double width_ = 0;
};

}  // namespace quillar::platform::ink
