#pragma once
// The grab handle laid over a draggable header: it recognises the gesture and forwards it to the caller, who decides
// what a lift, a move and a drop mean. A caller sees nothing (a refused or failed gesture), or a lift it accepted,
// any number of moves, and exactly one drop or cancel. A tap reaches the caller only once the drag has failed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/geometry/Rect.h"
#include "Quillar/foundation/interface/ReorderGrabRecognizer.h"

namespace quillar {

// How the user asked for a reorder.
enum class ReorderInput { drag, menu, accessibility };
std::string rawValue(ReorderInput input);
std::optional<ReorderInput> reorderInputFromRaw(const std::string& raw);

struct ReorderGrabHandlers {
    std::function<void()> tap;                     // optional
    std::function<bool()> began;                   // answer true to accept the lift
    std::function<void(platform::Size)> moved;     // translation since the touch went down
    std::function<void(platform::Size)> ended;     // the drop, same translation
    std::function<void()> cancelled;
};

struct ReorderGrabAccessibility {
    struct Action {
        std::string name;
        std::function<void()> perform;
    };
    std::string label;
    std::vector<Action> actions;
};

class ReorderGrabHandle {
public:
    explicit ReorderGrabHandle(MainQueue* queue = nullptr);

    // Replaced on every update of the view, so a drag in progress uses the handlers set last.
    void setHandlers(std::optional<ReorderGrabHandlers> handlers) { handlers_ = std::move(handlers); }
    // Rectangles, in the handle's own coordinates, where touches go to the views beneath.
    void setHoles(std::vector<platform::Rect> holes) { holes_ = std::move(holes); }
    // Played once when a finger or pen lift is accepted (haptics have no desktop counterpart; the view may flash).
    void setLiftFeedback(std::function<void()> feedback) { liftFeedback_ = std::move(feedback); }

    bool takesTouchAt(platform::Point local, platform::Rect bounds) const;

    void touchesBegan(const std::vector<GrabTouch>& touches, bool anyButtonPressed);
    void touchesMoved(const std::vector<GrabTouch>& touches);
    void touchesEnded(const std::vector<GrabTouch>& touches);
    void touchesCancelled(const std::vector<GrabTouch>& touches);
    void cancelTrackedTouch() { grab_.cancelTrackedTouch(); }

    bool isLifted() const { return lifted_; }
    const ReorderGrabRecognizer& recognizer() const { return grab_; }

private:
    void handleGrab(GestureState state);

    ReorderGrabRecognizer grab_;
    std::optional<ReorderGrabHandlers> handlers_;
    std::vector<platform::Rect> holes_;
    std::function<void()> liftFeedback_;
    bool lifted_ = false;
};

}  // namespace quillar
