#include "Quillar/reader/sections/ReaderSectionWindowFrames.h"

namespace quillar {

namespace {
std::map<ReaderSection, Rect>& recorded() {
    static std::map<ReaderSection, Rect> frames;
    return frames;
}
}  // namespace

bool ReaderSectionWindowFrames::contains(Point point) {
    for (const auto& [section, frame] : recorded())
        if (frame.contains(point)) return true;
    return false;
}

std::map<ReaderSection, Rect> ReaderSectionWindowFrames::frames() { return recorded(); }

void ReaderSectionWindowFrames::set(ReaderSection section, const Rect& frame) {
    if (section == ReaderSection::main) return;
    recorded()[section] = frame;
}

void ReaderSectionWindowFrames::remove(ReaderSection section) { recorded().erase(section); }

void ReaderSectionWindowFrames::clear() { recorded().clear(); }

}  // namespace quillar
