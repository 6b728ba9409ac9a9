#include "Quillar/library/index/LibraryIndexMaintenanceScheduler.h"

#include <utility>

namespace quillar {

LibraryIndexMaintenanceScheduler::LibraryIndexMaintenanceScheduler(const Clock& clock,
                                                                   ExternalPowerCheck onExternalPower, Run run)
    : clock_(clock), onExternalPower_(std::move(onExternalPower)), run_(std::move(run)) {}

LibraryIndexMaintenanceScheduler::~LibraryIndexMaintenanceScheduler() { quit(); }

void LibraryIndexMaintenanceScheduler::applicationStateChanged(ApplicationState state) {
    if (quitting_) return;
    if (state == ApplicationState::active) {
        armedFor_.reset();
        cutOff();
        return;
    }
    collectFinished();
    // A run going on uninterrupted is this stay's run; one that was cut off still finishing does not count.
    bool runningOn = worker_.joinable() && !worker_.get_stop_token().stop_requested();
    if (armedFor_ || runningOn) return;
    armedFor_ = clock_.now() + earliestBegin;
}

void LibraryIndexMaintenanceScheduler::tick() {
    if (quitting_) return;
    collectFinished();
    if (worker_.joinable()) {
        if (!onExternalPower_()) cutOff();
        return;
    }
    if (!armedFor_ || clock_.now() < *armedFor_) return;
    if (!onExternalPower_()) return;
    armedFor_.reset();
    start();
}

void LibraryIndexMaintenanceScheduler::quit() {
    quitting_ = true;
    armedFor_.reset();
    cutOff();
    if (worker_.joinable()) worker_.join();
}

void LibraryIndexMaintenanceScheduler::start() {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    finished_ = finished;
    worker_ = std::jthread([run = run_, finished](std::stop_token stop) {
        run(stop);
        finished->store(true);
    });
}

void LibraryIndexMaintenanceScheduler::cutOff() {
    // The run stops at its next check; the caller (the main thread) does not wait for it.
    if (worker_.joinable()) worker_.request_stop();
}

void LibraryIndexMaintenanceScheduler::collectFinished() {
    if (worker_.joinable() && finished_->load()) worker_.join();
}

}  // namespace quillar
