#pragma once
// One step of pointer input as the pane hands it to the gesture arena: a press, move, release or cancel of one
// pointer (a mouse button, a finger, a pen), a hover of a pointer with nothing pressed, or a step of a touchpad's
// native zoom. Mouse, touchpad and touch screen are direct touches, so recognisers meant for fingers work with a
// mouse; a stylus is a pencil; hover-only input is an indirect pointer and reaches only recognisers that list it.
#include <cstdint>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

enum class PDFPointerPhase { pressed, moved, released, cancelled, hovered, zoomBegan, zoomChanged, zoomEnded };

enum class PDFPointerDevice { mouse, touchpad, touchScreen, stylus };

enum class PDFTouchType { direct, indirect, pencil, indirectPointer };

// Bits of PDFPointerEvent::buttons and ::modifiers.
namespace PDFPointerButtons {
inline constexpr unsigned primary = 1;
inline constexpr unsigned secondary = 2;
inline constexpr unsigned middle = 4;
}  // namespace PDFPointerButtons
namespace PDFPointerModifiers {
inline constexpr unsigned shift = 1;
inline constexpr unsigned control = 2;
inline constexpr unsigned alt = 4;
inline constexpr unsigned meta = 8;
}  // namespace PDFPointerModifiers

struct PDFPointerEvent {
    std::uint64_t id = 0;  // the same for every step of one pointer's press … release, or of one native zoom
    PDFPointerPhase phase = PDFPointerPhase::pressed;
    Point viewPoint;
    TimePoint time;
    PDFPointerDevice device = PDFPointerDevice::mouse;
    unsigned buttons = 0;
    unsigned modifiers = 0;
    double magnification = 0;  // zoomChanged: the step's relative change of scale (0.1 is 10 % larger)

    PDFTouchType touchType() const;
};

}  // namespace quillar
