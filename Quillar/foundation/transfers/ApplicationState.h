#pragma once
// Whether the application is in front of the user. The application installs a reader of its windows' state at
// start; read it on the main thread.
#include <functional>
#include <optional>

namespace quillar {

enum class ApplicationState { active, inactive, background };

// A window's phase: a minimised or hidden window is in the background; a shown one is active while the
// application has the focus, else inactive.
ApplicationState applicationStateOf(bool applicationActive, bool windowShown);

class ApplicationStateSource {
public:
    // The current state; none when nothing was installed.
    static std::optional<ApplicationState> current();
    static void install(std::function<ApplicationState()> reader);
};

}  // namespace quillar
