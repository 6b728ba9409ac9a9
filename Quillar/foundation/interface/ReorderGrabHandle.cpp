#include "Quillar/foundation/interface/ReorderGrabHandle.h"

#include <algorithm>

namespace quillar {

std::string rawValue(ReorderInput input) {
    switch (input) {
        case ReorderInput::drag: return "drag";
        case ReorderInput::menu: return "menu";
        case ReorderInput::accessibility: return "accessibility";
    }
    return {};
}

std::optional<ReorderInput> reorderInputFromRaw(const std::string& raw) {
    for (ReorderInput input : {ReorderInput::drag, ReorderInput::menu, ReorderInput::accessibility})
        if (rawValue(input) == raw) return input;
    return std::nullopt;
}

ReorderGrabHandle::ReorderGrabHandle(MainQueue* queue) : grab_(queue) {
    grab_.onStateChange([this](GestureState state) { handleGrab(state); });
}

bool ReorderGrabHandle::takesTouchAt(platform::Point local, platform::Rect bounds) const {
    if (!bounds.contains(local)) return false;
    return std::none_of(holes_.begin(), holes_.end(), [&](const platform::Rect& hole) { return hole.contains(local); });
}

void ReorderGrabHandle::touchesBegan(const std::vector<GrabTouch>& touches, bool anyButtonPressed) {
    grab_.touchesBegan(touches, anyButtonPressed);
}

void ReorderGrabHandle::touchesMoved(const std::vector<GrabTouch>& touches) { grab_.touchesMoved(touches); }

void ReorderGrabHandle::touchesEnded(const std::vector<GrabTouch>& touches) {
    // The tap waits for the drag to fail: a touch lifted while the drag was still possible is a tap.
    const bool tapping = grab_.state() == GestureState::possible &&
                         std::any_of(touches.begin(), touches.end(), [&](const GrabTouch& t) { return grab_.tracks(t.id); });
    grab_.touchesEnded(touches);
    if (tapping && handlers_ && handlers_->tap) handlers_->tap();
}

void ReorderGrabHandle::touchesCancelled(const std::vector<GrabTouch>& touches) { grab_.touchesCancelled(touches); }

void ReorderGrabHandle::handleGrab(GestureState state) {
    if (!handlers_) return;
    switch (state) {
        case GestureState::began:
            lifted_ = handlers_->began && handlers_->began();
            if (lifted_ && !grab_.startedByPointer() && liftFeedback_) liftFeedback_();
            break;
        case GestureState::changed:
            if (lifted_ && handlers_->moved) handlers_->moved(grab_.translation());
            break;
        case GestureState::ended:
            if (lifted_ && handlers_->ended) handlers_->ended(grab_.translation());
            lifted_ = false;
            break;
        case GestureState::cancelled:
        case GestureState::failed:
            if (lifted_ && handlers_->cancelled) handlers_->cancelled();
            lifted_ = false;
            break;
        case GestureState::possible: break;
    }
}

}  // namespace quillar
