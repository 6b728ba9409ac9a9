#pragma once
// Observers registered by token and called outside the list's lock, so an observer may add or remove observers.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quillar::platform {

template <typename... Args>
class ObserverList {
public:
    using Observer = std::function<void(Args...)>;

    std::uint64_t add(Observer observer) {
        std::lock_guard lock(mutex_);
        auto token = nextToken_++;
        observers_.emplace_back(token, std::make_shared<Observer>(std::move(observer)));
        return token;
    }
    void remove(std::uint64_t token) {
        std::lock_guard lock(mutex_);
        std::erase_if(observers_, [token](const auto& entry) { return entry.first == token; });
    }
    void notify(const Args&... args) const {
        std::vector<std::shared_ptr<Observer>> current;
        {
            std::lock_guard lock(mutex_);
            for (const auto& entry : observers_) current.push_back(entry.second);
        }
        for (const auto& observer : current) (*observer)(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> observers_;
    std::uint64_t nextToken_ = 1;
};

}  // namespace quillar::platform

namespace quillar {
using platform::ObserverList;
}
