#pragma once
// Whether the application is in front of the user. The application installs a reader of its windows' state at
// start; read it on the main thread.
#include <functional>
#include <optional>

namespace quillar {

enum class ApplicationState { active, inactive, background };

class ApplicationStateSource {
public:
    // The current state; none when nothing was installed.
    static std::optional<ApplicationState> current();
    static void install(std::function<ApplicationState()> reader);
};

}  // namespace quillar
