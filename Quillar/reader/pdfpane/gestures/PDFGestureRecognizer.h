#pragma once
// A recogniser of one kind of gesture in a PDFGestureArena. The arena feeds it the touches it may take and decides
// its transitions: a recogniser asks for a state with request(), and the arena holds it back while a recogniser it
// must wait for is still possible, asks the delegate, and fails the ones that lose. States are GestureState:
// discrete gestures go from possible to ended (recognised); continuous ones begin, change and end or are cancelled.
// After a gesture has finished and its touches have lifted, the recogniser is reset to possible.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/reader/pdfpane/gestures/PDFPointerEvent.h"

namespace quillar {

class PDFGestureArena;
class PDFGestureDelegate;

class PDFGestureRecognizer {
public:
    virtual ~PDFGestureRecognizer() = default;
    PDFGestureRecognizer(const PDFGestureRecognizer&) = delete;
    PDFGestureRecognizer& operator=(const PDFGestureRecognizer&) = delete;

    GestureState state() const { return state_; }
    // For diagnostics; the kind ("tap", "pan"…) unless set.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool isEnabled() const { return enabled_; }
    // Disabling a recogniser mid-gesture cancels it (fails it while still possible).
    void setEnabled(bool enabled);
    // When set, the view's own handling of the touches is called off as the gesture is recognised.
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Direct, indirect and pencil touches unless set; hover (indirect pointer) only when listed.
    void setAllowedTouchTypes(std::initializer_list<PDFTouchType> types);
    bool allowsTouchType(PDFTouchType type) const;
    PDFGestureDelegate* delegate() const { return delegate_; }
    // The delegate is not owned and must outlive the recogniser or be cleared first.
    void setDelegate(PDFGestureDelegate* delegate) { delegate_ = delegate; }

    // Makes this recogniser wait for `other` to fail before it leaves possible. Refused (false, and logged) when
    // `other` is this one or already waits for it, directly or through others: such a cycle would wait for ever.
    bool requireToFail(PDFGestureRecognizer& other);
    const std::vector<PDFGestureRecognizer*>& failureRequirements() const { return requirements_; }

    // Called on every change of state but the reset to possible.
    void onStateChange(std::function<void(PDFGestureRecognizer&)> handler) { onStateChange_ = std::move(handler); }

    // Centroid of the touches (view points); where the last one lifted once none is left.
    Point location() const { return location_; }
    int numberOfTouches() const { return static_cast<int>(touches_.size()); }

protected:
    struct Touch {
        std::uint64_t id = 0;
        Point start;
        Point current;
    };

    explicit PDFGestureRecognizer(std::string kind) : name_(std::move(kind)) {}

    // Input from the arena, already recorded in touches(): a touch that ended has been taken out.
    virtual void touchBegan(const PDFPointerEvent&) {}
    virtual void touchMoved(const PDFPointerEvent&, const Touch&) {}
    virtual void touchEnded(const PDFPointerEvent&, const Touch&) {}
    virtual void touchCancelled(const PDFPointerEvent&, const Touch&) { request(GestureState::cancelled); }
    virtual void hovered(const PDFPointerEvent&) {}
    // Native zoom steps reach only recognisers that take them, as one touch from zoomBegan to zoomEnded.
    virtual bool takesNativeZoom() const { return false; }
    virtual void nativeZoom(const PDFPointerEvent&) {}
    // A time at which the recogniser wants deadlineReached (a hold, a wait for the next tap).
    virtual std::optional<TimePoint> deadline() const { return std::nullopt; }
    virtual void deadlineReached(TimePoint) {}
    // Forget the gesture's own values; called on every reset to possible.
    virtual void resetGesture() {}

    void request(GestureState state);
    // Ready to leave possible, but held back until the recognisers it waits for have failed.
    bool isWaiting() const { return pending_.has_value(); }
    bool isActive() const { return state_ == GestureState::began || state_ == GestureState::changed; }
    const std::vector<Touch>& touches() const { return touches_; }
    // Stops taking a touch (one more than the gesture uses).
    void ignore(std::uint64_t touchID);

private:
    friend class PDFGestureArena;

    bool requiresTransitively(const PDFGestureRecognizer& target, std::vector<const PDFGestureRecognizer*>& seen) const;
    void updateLocation();

    std::string name_;
    PDFGestureArena* arena_ = nullptr;
    GestureState state_ = GestureState::possible;
    std::optional<GestureState> pending_;
    bool involved_ = false;  // took a touch since the last reset
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    unsigned allowedTouchTypes_ = 0b0111;  // bit per PDFTouchType: direct, indirect, pencil
    PDFGestureDelegate* delegate_ = nullptr;
    std::vector<PDFGestureRecognizer*> requirements_;
    std::function<void(PDFGestureRecognizer&)> onStateChange_;
    std::vector<Touch> touches_;
    Point location_;
};

}  // namespace quillar
