#pragma once
// Where the movable sections (sidebar and side column, never the main section) sit in the window, for the whole
// process: the sections row writes each shown section's frame in window coordinates and empties the record when
// it goes; the edge-swipe strips leave presses over a section to it. Main thread only.
#include <map>

#include "Platform/geometry/Rect.h"
#include "Quillar/reader/sections/ReaderSection.h"

namespace quillar {

class ReaderSectionWindowFrames {
public:
    ReaderSectionWindowFrames() = delete;

    // Whether any recorded frame contains the point (window coordinates).
    static bool contains(Point point);
    static std::map<ReaderSection, Rect> frames();
    // The main section is never recorded.
    static void set(ReaderSection section, const Rect& frame);
    static void remove(ReaderSection section);
    static void clear();
};

}  // namespace quillar
