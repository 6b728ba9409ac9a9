#pragma once
// When the library index's upkeep runs on this desktop: in the running application's idle time. Leaving the
// foreground arms one run for 900 seconds later; once that time has come the run starts on a thread of its own, but
// only while the machine is on external power (it waits, armed, for the charger otherwise). Coming back to the
// foreground disarms it and cuts a running one off, as does losing external power or quitting. The index therefore
// fills only while the application runs.
//
// Used from one thread (the main thread): the application feeds it its state changes and calls `tick` about once a
// minute. The run itself gets a stop token and is expected to stop at its next check.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/transfers/ApplicationState.h"

namespace quillar {

class LibraryIndexMaintenanceScheduler {
public:
    static constexpr std::chrono::seconds earliestBegin{900};

    using Run = std::function<void(std::stop_token)>;
    using ExternalPowerCheck = std::function<bool()>;

    LibraryIndexMaintenanceScheduler(const Clock& clock, ExternalPowerCheck onExternalPower, Run run);
    // Cuts a running run off and waits for it.
    ~LibraryIndexMaintenanceScheduler();
    LibraryIndexMaintenanceScheduler(const LibraryIndexMaintenanceScheduler&) = delete;
    LibraryIndexMaintenanceScheduler& operator=(const LibraryIndexMaintenanceScheduler&) = delete;

    // Active: disarms and cuts a running run off (without waiting for it). Inactive or background: arms a run for
    // `earliestBegin` from now, unless one is armed or running already.
    void applicationStateChanged(ApplicationState state);
    // Starts the armed run when its time has come, no earlier run is still finishing and the machine is on
    // external power; cuts a running one off when the machine has gone on battery. Collects a run that has ended.
    void tick();
    // Cuts a running run off and waits for it; nothing runs afterwards.
    void quit();

    std::optional<TimePoint> armedFor() const { return armedFor_; }
    // A run started and not yet ended (it may have been cut off and be finishing).
    bool isRunning() const { return worker_.joinable() && !finished_->load(); }

private:
    void start();
    void cutOff();
    void collectFinished();

    const Clock& clock_;
    ExternalPowerCheck onExternalPower_;
    Run run_;
    std::optional<TimePoint> armedFor_;
    bool quitting_ = false;
    std::shared_ptr<std::atomic<bool>> finished_ = std::make_shared<std::atomic<bool>>(false);
    std::jthread worker_;
};

}  // namespace quillar
