#include "Quillar/foundation/interface/ReorderGrabRecognizer.h"

#include <algorithm>
#include <cmath>

namespace quillar {

ReorderGrabRecognizer::ReorderGrabRecognizer(MainQueue* queue) : queue_(queue) {}

ReorderGrabRecognizer::~ReorderGrabRecognizer() {
    if (holdTimer_) holdTimer_->cancel();
}

const GrabTouch* ReorderGrabRecognizer::trackedAmong(const std::vector<GrabTouch>& touches) const {
    if (!tracked_) return nullptr;
    const auto it = std::find_if(touches.begin(), touches.end(), [&](const GrabTouch& t) { return t.id == *tracked_; });
    return it == touches.end() ? nullptr : &*it;
}

void ReorderGrabRecognizer::setState(GestureState state) {
    state_ = state;
    if (onStateChange_) onStateChange_(state);
}

void ReorderGrabRecognizer::touchesBegan(const std::vector<GrabTouch>& touches, bool anyButtonPressed) {
    if (tracked_) {
        // A second finger before the lift calls the gesture off; after the lift it is ignored.
        if (state_ == GestureState::possible) setState(GestureState::failed);
        return;
    }
    if (touches.size() != 1) {
        setState(GestureState::failed);
        reset();
        return;
    }
    const GrabTouch& touch = touches.front();
    tracked_ = touch.id;
    start_ = touch.location;
    translation_ = {};
    startedByPointer_ = touch.kind == TouchKind::pointer || anyButtonPressed;
    if (startedByPointer_) return;  // a pointer waits for movement
    std::weak_ptr<bool> alive = alive_;
    holdTimer_ = (queue_ ? *queue_ : MainQueue::shared()).postAfter(holdDelay, [this, alive] {
        if (alive.lock()) holdElapsed();
    });
}

void ReorderGrabRecognizer::holdElapsed() {
    holdTimer_.reset();
    if (state_ == GestureState::possible && tracked_) setState(GestureState::began);
}

void ReorderGrabRecognizer::touchesMoved(const std::vector<GrabTouch>& touches) {
    const GrabTouch* touch = trackedAmong(touches);
    if (!touch) return;
    translation_ = {touch->location.x - start_.x, touch->location.y - start_.y};
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::changed);
    } else if (state_ == GestureState::possible && std::hypot(translation_.width, translation_.height) > slop) {
        // A finger or pen that moves before the hold is a scroll or another gesture.
        setState(startedByPointer_ ? GestureState::began : GestureState::failed);
        if (holdTimer_ && state_ == GestureState::failed) holdTimer_->cancel();
    }
}

void ReorderGrabRecognizer::touchesEnded(const std::vector<GrabTouch>& touches) {
    if (!trackedAmong(touches)) return;
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::ended);
    } else if (state_ == GestureState::possible) {
        setState(GestureState::failed);  // lets a tap through
    }
    reset();
}

void ReorderGrabRecognizer::touchesCancelled(const std::vector<GrabTouch>& touches) {
    if (!trackedAmong(touches)) return;
    if (state_ == GestureState::began || state_ == GestureState::changed) {
        setState(GestureState::cancelled);
    } else if (state_ == GestureState::possible) {
        setState(GestureState::failed);
    }
    reset();
}

void ReorderGrabRecognizer::cancelTrackedTouch() {
    if (tracked_) touchesCancelled({GrabTouch{*tracked_, {}, TouchKind::finger}});
}

void ReorderGrabRecognizer::reset() {
    if (holdTimer_) holdTimer_->cancel();
    holdTimer_.reset();
    tracked_.reset();
    translation_ = {};
    startedByPointer_ = false;
    state_ = GestureState::possible;
}

}  // namespace quillar
