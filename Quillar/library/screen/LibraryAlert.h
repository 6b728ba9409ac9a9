#pragma once
// One modal alert of the library screen as its state asks for it: the title, the message, an optional text field,
// the buttons in order with their roles and actions, and the step that runs whenever the alert goes away (after
// any button). The actions hold what the alert presents (the offered paper, the transfer failure) as it was when
// the alert was built.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct LibraryAlert {
    // In the order the screen attaches them; when several are due, the first is shown.
    enum class Kind {
        interruptedAnalysis,
        error,
        createCollection,
        downloadReady,
        trashOne,
        trashSelection,
        removeLocalPDF,
        localPDFRemoved,
        transferFailure,
    };
    enum class Role { standard, defaultAction, cancel, destructive };

    struct Button {
        std::string id;     // stable within the alert: "send", "skip", "ok", "cancel", "open", "later", …
        std::string title;  // the localised text
        Role role = Role::standard;
        std::function<void()> action;  // runs before the dismiss step
        // Enabled only while the text field holds more than blanks (a collection needs a name).
        bool needsText = false;
    };
    struct TextField {
        std::string placeholder;
        std::string text;  // the field's text when the alert was built
    };

    Kind kind = Kind::error;
    std::string title;
    std::optional<std::string> message;
    std::optional<TextField> textField;
    std::vector<Button> buttons;
    std::function<void()> dismiss;
};

}  // namespace quillar
