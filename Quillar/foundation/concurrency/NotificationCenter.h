#pragma once
// Named notifications within the process. `post` is synchronous on the caller's thread; an observer registered
// with a queue gets the notification posted to that queue instead.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quillar {

class MainQueue;

struct Notification {
    std::string name;
    std::any object;
    std::map<std::string, std::any> userInfo;
};

// Keeps an observation alive; dropping the last copy removes the observer.
class ObservationToken {
public:
    virtual ~ObservationToken() = default;
};

class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    using Handler = std::function<void(const Notification&)>;
    // An empty name observes every notification. With a queue, delivery is posted there.
    [[nodiscard]] std::shared_ptr<ObservationToken> addObserver(const std::string& name, MainQueue* queue, Handler handler);
    void post(const std::string& name, std::any object = {}, std::map<std::string, std::any> userInfo = {});
    void post(const Notification& notification);

private:
    struct Entry;
    class Token;
    void remove(std::uint64_t id);

    std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
};

}  // namespace quillar
