#include "Quillar/reader/pdfpane/PDFVelocityTracker.h"

#include <cmath>

#include "Quillar/reader/pdfpane/PDFPaneDefaults.h"

namespace quillar {

void PDFVelocityTracker::add(Point position, TimePoint time) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (!samples_.empty() && time <= samples_.back().time) return;
    samples_.push_back({position, time});
    while (samples_.size() > 2 && samples_.front().time < time - PDFPaneDefaults::velocityWindow) samples_.pop_front();
}

Point PDFVelocityTracker::velocity() const { return samples_.empty() ? Point{} : velocity(samples_.back().time); }

Point PDFVelocityTracker::velocity(TimePoint now) const {
    const Sample* first = nullptr;
    const Sample* last = nullptr;
    for (const Sample& sample : samples_) {
        if (sample.time < now - PDFPaneDefaults::velocityWindow || sample.time > now) continue;
        if (!first) first = &sample;
        last = &sample;
    }
    if (!first || first == last) return {};
    const double seconds = std::chrono::duration<double>(last->time - first->time).count();
    if (!(seconds > 0)) return {};
    Point v{(last->position.x - first->position.x) / seconds, (last->position.y - first->position.y) / seconds};
    const double speed = std::hypot(v.x, v.y);
    if (speed > PDFPaneDefaults::maxSpeed) {
        v.x *= PDFPaneDefaults::maxSpeed / speed;
        v.y *= PDFPaneDefaults::maxSpeed / speed;
    }
    return v;
}

}  // namespace quillar
