#pragma once
// Local user notifications: the permission state, the permission request and the posting of an immediate
// notification. Calls may block briefly (they talk to the desktop's notification service), so callers make them
// off the main thread.
#include <memory>
#include <optional>
#include <string>

namespace quillar::platform {

enum class NotificationAuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    bool playsDefaultSound = true;
};

class UserNotificationCenter {
public:
    virtual ~UserNotificationCenter() = default;
    virtual NotificationAuthorizationStatus authorizationStatus() = 0;
    // Asks for permission to show alerts (and play sounds); answers whether it was granted.
    virtual bool requestAuthorization(bool alert, bool sound) = 0;
    // Shows the notification now; answers a description of the failure, or none.
    virtual std::optional<std::string> add(const NotificationRequest& request) = 0;

    // The process's center: the desktop notification service unless another was installed.
    static std::shared_ptr<UserNotificationCenter> current();
    static void setCurrent(std::shared_ptr<UserNotificationCenter> center);
};

}  // namespace quillar::platform
