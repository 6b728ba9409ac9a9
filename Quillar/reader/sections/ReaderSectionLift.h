#pragma once
// The section being dragged in the sections row: how far it stands from its laid-out place, and the screen-order
// index among the shown sections at which it would land.
#include "Quillar/reader/sections/ReaderSection.h"

namespace quillar {

struct ReaderSectionLift {
    ReaderSection section = ReaderSection::sidebar;
    double offset = 0;
    int target = 0;

    bool operator==(const ReaderSectionLift&) const = default;
};

}  // namespace quillar
