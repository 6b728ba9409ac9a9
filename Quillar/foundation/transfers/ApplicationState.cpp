#include "Quillar/foundation/transfers/ApplicationState.h"

#include <mutex>

namespace quillar {

namespace {

std::mutex readerMutex;
std::function<ApplicationState()> installedReader;

}  // namespace

ApplicationState applicationStateOf(bool applicationActive, bool windowShown) {
    if (!windowShown) return ApplicationState::background;
    return applicationActive ? ApplicationState::active : ApplicationState::inactive;
}

std::optional<ApplicationState> ApplicationStateSource::current() {
    std::function<ApplicationState()> reader;
    {
        std::lock_guard lock(readerMutex);
        reader = installedReader;
    }
    if (!reader) return std::nullopt;
    return reader();
}

void ApplicationStateSource::install(std::function<ApplicationState()> reader) {
    std::lock_guard lock(readerMutex);
    installedReader = std::move(reader);
}

}  // namespace quillar
