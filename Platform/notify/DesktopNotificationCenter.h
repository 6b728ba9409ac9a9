#pragma once
// Notifications through the desktop's notification service (org.freedesktop.Notifications on the session bus).
// The desktop has no permission model: notifications count as authorized while a service is there to show them
// and as denied where no session bus or service runs.
#include "Platform/notify/UserNotificationCenter.h"

namespace quillar::platform {

class DesktopNotificationCenter final : public UserNotificationCenter {
public:
    NotificationAuthorizationStatus authorizationStatus() override;
    bool requestAuthorization(bool alert, bool sound) override;
    std::optional<std::string> add(const NotificationRequest& request) override;
};

}  // namespace quillar::platform
