#include "Quillar/reader/pdfpane/gestures/PDFGestureRecognizer.h"

#include <algorithm>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"

namespace quillar {

namespace {
unsigned bit(PDFTouchType type) { return 1u << static_cast<unsigned>(type); }
}  // namespace

void PDFGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled && arena_) arena_->recognizerDisabled(*this);
}

void PDFGestureRecognizer::setAllowedTouchTypes(std::initializer_list<PDFTouchType> types) {
    allowedTouchTypes_ = 0;
    for (PDFTouchType type : types) allowedTouchTypes_ |= bit(type);
}

bool PDFGestureRecognizer::allowsTouchType(PDFTouchType type) const { return (allowedTouchTypes_ & bit(type)) != 0; }

bool PDFGestureRecognizer::requiresTransitively(const PDFGestureRecognizer& target,
                                                std::vector<const PDFGestureRecognizer*>& seen) const {
    for (const PDFGestureRecognizer* required : requirements_) {
        if (required == &target) return true;
        if (std::find(seen.begin(), seen.end(), required) != seen.end()) continue;
        seen.push_back(required);
        if (required->requiresTransitively(target, seen)) return true;
    }
    return false;
}

bool PDFGestureRecognizer::requireToFail(PDFGestureRecognizer& other) {
    std::vector<const PDFGestureRecognizer*> seen;
    if (&other == this || other.requiresTransitively(*this, seen)) {
        DiagnosticsLog::append("pdf-pane", "refused to make gesture " + name_ + " wait for " + other.name_ +
                                               ": " + other.name_ + " already waits for it");
        return false;
    }
    if (std::find(requirements_.begin(), requirements_.end(), &other) == requirements_.end())
        requirements_.push_back(&other);
    return true;
}

void PDFGestureRecognizer::request(GestureState state) {
    if (arena_) arena_->request(*this, state);
}

void PDFGestureRecognizer::ignore(std::uint64_t touchID) {
    if (arena_) arena_->release(*this, touchID);
}

void PDFGestureRecognizer::updateLocation() {
    if (touches_.empty()) return;
    Point sum;
    for (const Touch& touch : touches_) {
        sum.x += touch.current.x;
        sum.y += touch.current.y;
    }
    location_ = {sum.x / touches_.size(), sum.y / touches_.size()};
}

}  // namespace quillar
