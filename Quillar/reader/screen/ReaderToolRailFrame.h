#pragma once
// The frame of the reader's tool rail in window coordinates, process-wide: the reader screen sets it whenever the
// rail's frame changes and sets a null rectangle when no rail is shown; a null rectangle until it is first set. Read
// from the main thread by the panes, which keep their page-turn zones clear of the rail.
#include "Platform/geometry/Rect.h"

namespace quillar {

class ReaderToolRailFrame {
public:
    ReaderToolRailFrame() = delete;

    static Rect current();
    static void set(const Rect& frame);
};

}  // namespace quillar
