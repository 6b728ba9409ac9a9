#pragma once
// The paper search field keeps the caller's "search is presented" flag and its own keyboard focus in step, both
// ways; neither rule runs when the field is first shown. A caller that does not track presentation (no flag)
// is never written and never moves the focus.
#include <optional>

namespace quillar {

struct PaperSearchFocus {
    // The focus changed to `focused`: the value to write into the caller's flag, none to leave it.
    static std::optional<bool> presentedAfterFocusChange(bool focused, std::optional<bool> isPresented) {
        if (!isPresented || *isPresented == focused) return std::nullopt;
        return focused;
    }
    // The caller's flag changed to `presented`: the focus to set, none to leave it.
    static std::optional<bool> focusAfterPresentedChange(bool presented, bool focused) {
        if (focused == presented) return std::nullopt;
        return presented;
    }
    // Once, when the field is shown: a field that is already presented takes the focus.
    static bool focusOnAppear(std::optional<bool> isPresented) { return isPresented.value_or(false); }
};

}  // namespace quillar
