#pragma once
// Tells a tap from a reorder drag on a grab handle. A finger or pen lifts after resting 0.4 s within 10 points
// (moving further first means the touch is a scroll and the gesture fails); a pointer lifts as soon as it has moved
// more than 10 points. Fed with touch events by the handle item, and with synthetic ones by tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/interface/GestureState.h"

namespace quillar {

enum class TouchKind { finger, pencil, pointer };

struct GrabTouch {
    std::uint64_t id = 0;
    platform::Point location;  // window coordinates
    TouchKind kind = TouchKind::finger;
};

class ReorderGrabRecognizer {
public:
    static constexpr Duration holdDelay = std::chrono::milliseconds(400);
    static constexpr double slop = 10;

    // Without a queue the hold timer goes to the shared main queue of the moment.
    explicit ReorderGrabRecognizer(MainQueue* queue = nullptr);
    ~ReorderGrabRecognizer();
    ReorderGrabRecognizer(const ReorderGrabRecognizer&) = delete;
    ReorderGrabRecognizer& operator=(const ReorderGrabRecognizer&) = delete;

    // Called on every state change, before the recogniser resets after a finished gesture.
    void onStateChange(std::function<void(GestureState)> handler) { onStateChange_ = std::move(handler); }

    void touchesBegan(const std::vector<GrabTouch>& touches, bool anyButtonPressed);
    void touchesMoved(const std::vector<GrabTouch>& touches);
    void touchesEnded(const std::vector<GrabTouch>& touches);
    void touchesCancelled(const std::vector<GrabTouch>& touches);
    // The system took the touch away.
    void cancelTrackedTouch();

    GestureState state() const { return state_; }
    platform::Size translation() const { return translation_; }
    bool startedByPointer() const { return startedByPointer_; }
    bool tracks(std::uint64_t touchID) const { return tracked_ == touchID; }

private:
    const GrabTouch* trackedAmong(const std::vector<GrabTouch>& touches) const;
    void setState(GestureState state);
    void holdElapsed();
    void reset();

    MainQueue* queue_;
    std::function<void(GestureState)> onStateChange_;
    GestureState state_ = GestureState::possible;
    std::optional<std::uint64_t> tracked_;
    platform::Point start_;
    std::shared_ptr<ScheduledWork> holdTimer_;
    bool startedByPointer_ = false;
    platform::Size translation_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillar
