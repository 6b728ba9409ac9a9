#include "Quillar/foundation/concurrency/NotificationCenter.h"

#include <atomic>

#include "Quillar/foundation/concurrency/MainQueue.h"

namespace quillar {

struct NotificationCenter::Entry {
    std::uint64_t id;
    std::string name;
    MainQueue* queue;
    NotificationCenter::Handler handler;
    std::atomic<bool> active{true};
};

class NotificationCenter::Token final : public ObservationToken {
public:
    Token(NotificationCenter* center, std::shared_ptr<Entry> entry) : center_(center), entry_(std::move(entry)) {}
    ~Token() override {
        entry_->active = false;
        center_->remove(entry_->id);
    }

private:
    NotificationCenter* center_;
    std::shared_ptr<Entry> entry_;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

std::shared_ptr<ObservationToken> NotificationCenter::addObserver(const std::string& name, MainQueue* queue, Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->queue = queue;
    entry->handler = std::move(handler);
    {
        std::lock_guard lock(mutex_);
        entry->id = nextId_++;
        entries_.push_back(entry);
    }
    return std::make_shared<Token>(this, entry);
}

void NotificationCenter::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) { return e->id == id; });
}

void NotificationCenter::post(const std::string& name, std::any object, std::map<std::string, std::any> userInfo) {
    post(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& notification) {
    std::vector<std::shared_ptr<Entry>> matching;
    {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e->name.empty() || e->name == notification.name) matching.push_back(e);
    }
    for (const auto& e : matching) {
        if (!e->active) continue;
        if (e->queue) {
            e->queue->post([e, notification] {
                if (e->active) e->handler(notification);
            });
        } else {
            e->handler(notification);
        }
    }
}

}  // namespace quillar
