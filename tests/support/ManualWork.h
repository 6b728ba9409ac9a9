#pragma once
// An executor for the background work of a model under test: it holds the work handed to it and runs it only when
// the test asks, one piece at a time in the order given.
#include <cstddef>
#include <deque>
#include <functional>

namespace quillar::test {

class ManualWork {
public:
    std::function<void(std::function<void()>)> executor() {
        return [this](std::function<void()> work) { work_.push_back(std::move(work)); };
    }
    std::size_t pending() const { return work_.size(); }
    bool runOne() {
        if (work_.empty()) return false;
        auto work = std::move(work_.front());
        work_.pop_front();
        work();
        return true;
    }

private:
    std::deque<std::function<void()>> work_;
};

}  // namespace quillar::test
