#pragma once
// Brings up due what's-new cards once the screen is free: asks the presenter every 3 s, at most 20 times, and stops
// as soon as there are no cards or they are shown. Once cancelled (the root view went away) the remaining asks run
// one after another without waiting; from then on the loop holds nothing but the presenter.
#include <chrono>
#include <memory>

namespace quillar {

class ScheduledWork;
class WhatsNewPresenting;

class WhatsNewRetryLoop : public std::enable_shared_from_this<WhatsNewRetryLoop> {
public:
    static constexpr std::chrono::seconds interval{3};
    static constexpr int maxTries = 20;

    static std::shared_ptr<WhatsNewRetryLoop> start(std::shared_ptr<WhatsNewPresenting> presenter);
    void cancel();
    int tries() const { return tries_; }
    bool isFinished() const { return finished_; }

private:
    explicit WhatsNewRetryLoop(std::shared_ptr<WhatsNewPresenting> presenter) : presenter_(std::move(presenter)) {}
    void scheduleNext();
    // One ask; false when the loop has ended.
    bool step();

    std::shared_ptr<WhatsNewPresenting> presenter_;
    std::shared_ptr<ScheduledWork> pending_;
    int tries_ = 0;
    bool cancelled_ = false;
    bool finished_ = false;
};

}  // namespace quillar
