#pragma once
// What a stroke is drawn with: the ink type and its colour.
#include "Platform/ink/Color.h"
#include "Platform/ink/InkType.h"

namespace quillar::platform::ink {

struct Ink {
    InkType type = InkType::pen;
    Color color;

    bool operator==(const Ink&) const = default;
};

}  // namespace quillar::platform::ink
