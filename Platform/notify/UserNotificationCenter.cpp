#include "Platform/notify/UserNotificationCenter.h"

#include <mutex>

#include "Platform/notify/DesktopNotificationCenter.h"

namespace quillar::platform {

namespace {

std::mutex centerMutex;
std::shared_ptr<UserNotificationCenter> installed;

}  // namespace

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::current() {
    std::lock_guard lock(centerMutex);
    if (!installed) installed = std::make_shared<DesktopNotificationCenter>();
    return installed;
}

void UserNotificationCenter::setCurrent(std::shared_ptr<UserNotificationCenter> center) {
    std::lock_guard lock(centerMutex);
    installed = std::move(center);
}

}  // namespace quillar::platform
