// Where no notification service can be reached, nothing is shown and the reason comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/notify/DesktopNotificationCenter.h"

using namespace quillar::platform;

TEST(DesktopNotificationCenter, WithoutASessionBusNotificationsAreDeniedAndAddingExplainsWhy) {
    const char* previous = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillar-test-bus", 1);

    DesktopNotificationCenter center;
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorizationStatus::denied);
    EXPECT_FALSE(center.requestAuthorization(true, true));
    auto problem = center.add({"lexomir.transfer.X", "Download finished", "Paper.pdf is done.", true});
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(problem->empty());

    if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    else ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
