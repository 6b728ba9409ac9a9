#pragma once
// The one installed implementation of a telemetry client, replaceable at run time (by telemetry once it starts,
// by tests), and an inactive one until something is installed. Any thread.
#include <memory>
#include <mutex>

namespace quillar {

template <typename Service, typename Inactive>
class InstalledService {
public:
    std::shared_ptr<Service> current() {
        std::lock_guard lock(mutex_);
        if (!service_) service_ = std::make_shared<Inactive>();
        return service_;
    }
    // With none, the inactive implementation again.
    void install(std::shared_ptr<Service> service) {
        std::lock_guard lock(mutex_);
        service_ = std::move(service);
    }

private:
    std::mutex mutex_;
    std::shared_ptr<Service> service_;
};

}  // namespace quillar
