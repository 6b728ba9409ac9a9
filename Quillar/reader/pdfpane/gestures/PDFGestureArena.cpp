#include "Quillar/reader/pdfpane/gestures/PDFGestureArena.h"

#include <algorithm>

#include "Quillar/reader/pdfpane/gestures/PDFGestureDelegate.h"

namespace quillar {

namespace {

using Recognizer = PDFGestureRecognizer;

bool isZoomStep(PDFPointerPhase phase) {
    return phase == PDFPointerPhase::zoomBegan || phase == PDFPointerPhase::zoomChanged ||
           phase == PDFPointerPhase::zoomEnded;
}

}  // namespace

void PDFGestureArena::adopt(std::unique_ptr<Recognizer> recognizer) {
    recognizer->arena_ = this;
    recognizers_.push_back(std::move(recognizer));
}

bool PDFGestureArena::isFinished(GestureState state) {
    return state == GestureState::ended || state == GestureState::cancelled || state == GestureState::failed;
}

// Input -------------------------------------------------------------------------------------------------------------

void PDFGestureArena::handle(const PDFPointerEvent& event) {
    advance(event.time);
    switch (event.phase) {
        case PDFPointerPhase::pressed:
        case PDFPointerPhase::zoomBegan: begin(event); break;
        case PDFPointerPhase::moved:
        case PDFPointerPhase::zoomChanged: move(event); break;
        case PDFPointerPhase::released:
        case PDFPointerPhase::cancelled:
        case PDFPointerPhase::zoomEnded: finish(event); break;
        case PDFPointerPhase::hovered: hover(event); break;
    }
    settle();
}

// Every recogniser is asked whether it takes the touch before any of them sees it.
void PDFGestureArena::begin(const PDFPointerEvent& event) {
    if (receivers_.count(event.id)) return;
    std::vector<Recognizer*> takers;
    for (const auto& owned : recognizers_) {
        Recognizer& r = *owned;
        const bool open = (r.state_ == GestureState::possible && !r.pending_) || r.isActive();
        if (!r.enabled_ || !open || !r.allowsTouchType(event.touchType())) continue;
        if (isZoomStep(event.phase) && !r.takesNativeZoom()) continue;
        if (r.delegate_ && !r.delegate_->shouldReceive(r, event)) continue;
        takers.push_back(&r);
    }
    receivers_[event.id] = takers;
    for (Recognizer* r : takers) {
        r->involved_ = true;
        r->touches_.push_back({event.id, event.viewPoint, event.viewPoint});
        r->updateLocation();
    }
    for (Recognizer* r : takers) {
        if (const Recognizer::Touch* touch = findTouch(*r, event.id)) deliver(*r, event, Recognizer::Touch(*touch));
    }
}

void PDFGestureArena::move(const PDFPointerEvent& event) {
    const auto found = receivers_.find(event.id);
    if (found == receivers_.end()) return;
    const std::vector<Recognizer*> takers = found->second;
    for (Recognizer* r : takers) {
        Recognizer::Touch* touch = findTouch(*r, event.id);
        if (!touch) continue;
        touch->current = event.viewPoint;
        r->updateLocation();
        deliver(*r, event, Recognizer::Touch(*touch));
    }
}

void PDFGestureArena::finish(const PDFPointerEvent& event) {
    const auto found = receivers_.find(event.id);
    if (found == receivers_.end()) return;
    const std::vector<Recognizer*> takers = found->second;
    receivers_.erase(found);
    for (Recognizer* r : takers) {
        Recognizer::Touch* touch = findTouch(*r, event.id);
        if (!touch) continue;
        Recognizer::Touch ended = *touch;
        ended.current = event.viewPoint;
        std::erase_if(r->touches_, [&](const Recognizer::Touch& t) { return t.id == event.id; });
        r->location_ = ended.current;
        r->updateLocation();
        deliver(*r, event, ended);
    }
}

void PDFGestureArena::hover(const PDFPointerEvent& event) {
    for (const auto& owned : recognizers_) {
        Recognizer& r = *owned;
        if (!r.enabled_ || !r.allowsTouchType(event.touchType())) continue;
        if (r.delegate_ && !r.delegate_->shouldReceive(r, event)) continue;
        r.hovered(event);
    }
}

PDFGestureRecognizer::Touch* PDFGestureArena::findTouch(Recognizer& r, std::uint64_t id) {
    const auto found =
        std::find_if(r.touches_.begin(), r.touches_.end(), [&](const Recognizer::Touch& t) { return t.id == id; });
    return found == r.touches_.end() ? nullptr : &*found;
}

// A recogniser that has finished keeps its touches until they lift, but hears nothing more of them.
void PDFGestureArena::deliver(Recognizer& r, const PDFPointerEvent& event, const Recognizer::Touch& touch) {
    if (!r.enabled_ || isFinished(r.state_)) return;
    switch (event.phase) {
        case PDFPointerPhase::pressed: r.touchBegan(event); break;
        case PDFPointerPhase::moved: r.touchMoved(event, touch); break;
        case PDFPointerPhase::released: r.touchEnded(event, touch); break;
        case PDFPointerPhase::cancelled: r.touchCancelled(event, touch); break;
        case PDFPointerPhase::zoomBegan:
        case PDFPointerPhase::zoomChanged:
        case PDFPointerPhase::zoomEnded: r.nativeZoom(event); break;
        case PDFPointerPhase::hovered: break;
    }
}

void PDFGestureArena::release(Recognizer& r, std::uint64_t touchID) {
    const auto found = receivers_.find(touchID);
    if (found != receivers_.end()) std::erase(found->second, &r);
    std::erase_if(r.touches_, [&](const Recognizer::Touch& t) { return t.id == touchID; });
    r.updateLocation();
}

// Time --------------------------------------------------------------------------------------------------------------

void PDFGestureArena::advance(TimePoint now) {
    std::vector<std::pair<TimePoint, Recognizer*>> due;
    for (const auto& owned : recognizers_) {
        Recognizer& r = *owned;
        if (!r.enabled_ || isFinished(r.state_)) continue;
        if (const auto deadline = r.deadline(); deadline && *deadline <= now) due.emplace_back(*deadline, &r);
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [deadline, r] : due) {
        const auto still = r->deadline();
        if (r->enabled_ && !isFinished(r->state_) && still && *still <= now) r->deadlineReached(now);
    }
    settle();
}

std::optional<TimePoint> PDFGestureArena::nextDeadline() const {
    std::optional<TimePoint> next;
    for (const auto& owned : recognizers_) {
        if (!owned->enabled_ || isFinished(owned->state_)) continue;
        if (const auto deadline = owned->deadline(); deadline && (!next || *deadline < *next)) next = deadline;
    }
    return next;
}

}  // namespace quillar
