#pragma once
// The kind of ink a stroke was drawn with; the numbers are stored in drawings and must not change.
#include <cstdint>

namespace quillar::platform::ink {

enum class InkType : std::uint8_t {
    pen = 0,
    pencil = 1,
    marker = 2,
    monoline = 3,
    fountainPen = 4,
};

inline constexpr bool isKnownInkType(std::uint8_t raw) { return raw <= std::uint8_t(InkType::fountainPen); }

}  // namespace quillar::platform::ink
