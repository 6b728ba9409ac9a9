#pragma once
// Requests of later launches that reach the owner before it can act on them. The owner claims its bus name before
// its event loop and main queue exist, and a request posted to a queue that is not installed yet would be lost:
// the inbox holds requests until it is opened, then hands them over in arrival order, and afterwards hands each
// over as it comes. Thread-safe (requests arrive on the single instance's worker thread); `deliver` is called with
// the inbox's lock held, which keeps the order, so it only passes the request on (posts it) and never calls back.
#include <functional>
#include <mutex>
#include <vector>

#include "Platform/desktop/SingleInstance.h"

namespace quillar::platform {

class SingleInstanceInbox {
public:
    using Deliver = std::function<void(const SingleInstance::Request&)>;

    void receive(const SingleInstance::Request& request);
    // Hands over what was held and every later request; a second call does nothing.
    void open(Deliver deliver);

private:
    std::mutex mutex_;
    Deliver deliver_;
    std::vector<SingleInstance::Request> held_;
};

}  // namespace quillar::platform
