#pragma once
// The call log of the fake Zozudu objects: every call is recorded with its arguments, may be held until the test
// releases it (a stop request ends the wait with CancellationError) and may be made to fail.
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/CancellationError.h"

namespace quillar::test {

class FakeZozuduCalls {
public:
    struct Call {
        std::string name;
        std::vector<std::string> arguments;  // absent optionals are written as "-"
        bool operator==(const Call&) const = default;
    };

    // Called on the calling thread after each call is recorded, e.g. to wake a test waiting on its main queue.
    std::function<void()> onCall;

    // Calls of `name` wait until released.
    void hold(const std::string& name) {
        std::lock_guard lock(mutex_);
        held_.insert(name);
    }
    void release(const std::string& name) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(name);
        }
        changed_.notify_all();
    }
    // Calls of `name` throw `error` (after any hold) until cleared with nullptr.
    void fail(const std::string& name, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        if (error)
            failures_[name] = error;
        else
            failures_.erase(name);
    }
    // Calls of `name` that carry `argument` throw `error`.
    void failFor(const std::string& name, const std::string& argument, std::exception_ptr error) {
        std::lock_guard lock(mutex_);
        argumentFailures_[{name, argument}] = error;
    }
    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<Call> calls(const std::string& name) const {
        std::vector<Call> matching;
        for (auto& call : calls())
            if (call.name == name) matching.push_back(call);
        return matching;
    }
    // Records the call, waits while it is held, then throws its failure if one is set.
    void enter(const std::string& name, std::vector<std::string> arguments, std::stop_token stop) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({name, std::move(arguments)});
        }
        if (onCall) onCall();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, stop, [&] { return !held_.contains(name); });
        if (stop.stop_requested()) throw CancellationError();
        if (auto failure = failures_.find(name); failure != failures_.end()) std::rethrow_exception(failure->second);
        for (const auto& argument : calls_.back().arguments)
            if (auto failure = argumentFailures_.find({name, argument}); failure != argumentFailures_.end())
                std::rethrow_exception(failure->second);
    }

    static std::string text(const std::optional<std::string>& value) { return value.value_or("-"); }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<Call> calls_;
    std::set<std::string> held_;
    std::map<std::string, std::exception_ptr> failures_;
    std::map<std::pair<std::string, std::string>, std::exception_ptr> argumentFailures_;
};

}  // namespace quillar::test
