#pragma once
// One instance per user: the first launch exports org.freedesktop.Application on the session bus and then owns
// the application's bus name; a later launch finds the name taken and hands its URIs (Open) or, with none, an
// activation (Activate) to the owner, with its activation token, and exits. Without a session bus the instance
// runs alone. D-Bus traffic runs on a GLib worker thread of the instance's own; the handler is called there.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillar::platform {

class SingleInstance {
public:
    struct Request {
        std::vector<std::string> uris;  // empty for an activation
        std::string activationToken;    // empty when the launcher had none
    };
    using Handler = std::function<void(const Request&)>;
    enum class Role { owner, secondary, alone };
    enum class Handover { delivered, owner, failed };
    struct RetryPolicy {
        int attempts = 40;
        std::chrono::milliseconds interval{250};
        // Waits between two attempts; none sleeps for `interval`.
        std::function<void(std::chrono::milliseconds)> pause;
    };

    SingleInstance(std::string busName, std::string objectPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Claims the bus name on the session bus (or the bus at `busAddress`). As owner, requests reach `handler`.
    Role claim(Handler handler, const std::optional<std::string>& busAddress = std::nullopt);
    // As secondary: delivers the URIs (or an activation) to the owner; false when the call failed.
    bool forward(const std::vector<std::string>& uris, const std::string& activationToken);
    // As secondary: forwards the launch, trying again while the owner cannot be reached. A first instance that is
    // still starting may hold the name before it answers, and one that is quitting may let it go in between: after
    // each failed call the name is claimed again, so the launch becomes the owner (with the handler given to
    // claim) once the first instance is gone, and otherwise tries the owner again after a pause. failed when the
    // attempts run out or the bus is lost; a failed launch must not start a window of its own beside the owner.
    Handover handOver(const std::vector<std::string>& uris, const std::string& activationToken,
                      const RetryPolicy& policy);
    Handover handOver(const std::vector<std::string>& uris, const std::string& activationToken);
    // Why the bus could not be used, for the log.
    const std::string& problem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quillar::platform
