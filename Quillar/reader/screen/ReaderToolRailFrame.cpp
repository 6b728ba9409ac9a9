#include "Quillar/reader/screen/ReaderToolRailFrame.h"

#include <mutex>

namespace quillar {

namespace {
std::mutex mutex;
Rect& frame() {
    static Rect f = Rect::null();
    return f;
}
}  // namespace

Rect ReaderToolRailFrame::current() {
    std::lock_guard guard(mutex);
    return frame();
}

void ReaderToolRailFrame::set(const Rect& value) {
    std::lock_guard guard(mutex);
    frame() = value;
}

}  // namespace quillar
