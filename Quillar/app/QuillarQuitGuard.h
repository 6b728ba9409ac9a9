#pragma once
// Quitting waits for open background tasks: the window is hidden, and the application quits as soon as no task is
// open or when the grace period has passed, whichever comes first; at the end of the grace the remaining tasks are
// expired and later begins refused. Work that cannot finish within the grace, a paper's structure build, is given
// up when closing starts: the paper is built again next time. Main thread.
#include <functional>
#include <memory>

#include "Platform/desktop/BackgroundTaskRegistry.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class ScheduledWork;

class QuillarQuitGuard {
public:
    static constexpr std::chrono::seconds gracePeriod{30};

    // `giveUpLongWork` runs as closing starts; by default it gives up the shared structure cache's builds.
    explicit QuillarQuitGuard(platform::BackgroundTaskRegistry& registry = platform::BackgroundTaskRegistry::shared(),
                              std::function<void()> giveUpLongWork = nullptr);

    // Starts closing (a second call does nothing); `quit` is called once, on the main queue.
    void close(std::function<void()> quit);
    bool isClosing() const { return closing_; }

private:
    struct Closing;
    platform::BackgroundTaskRegistry& registry_;
    std::function<void()> giveUpLongWork_;
    bool closing_ = false;
};

}  // namespace quillar
