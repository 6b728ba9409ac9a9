#include "Quillar/foundation/transfers/QuillarTransferNotification.h"

#include <mutex>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/records/UUID.h"

namespace quillar {

using platform::Defaults;
using platform::NotificationAuthorizationStatus;
using platform::PropertyDictionary;

namespace {

std::mutex permissionMutex;
bool permissionRequested = false;

// The stored labels; a missing table, or one that is not a dictionary of texts, counts as empty.
PropertyDictionary storedLabels() {
    auto table = Defaults::standard().dictionaryForKey(QuillarTransferNotification::labelsKey);
    if (!table) return {};
    for (const auto& [key, value] : *table) {
        if (!value.isString()) return {};
    }
    return *table;
}

}  // namespace

SerialQueue& QuillarTransferNotification::queue() {
    static SerialQueue notifications("quillar.transfer-notifications");
    return notifications;
}

void QuillarTransferNotification::requestPermissionIfNeeded() {
    {
        std::lock_guard lock(permissionMutex);
        if (permissionRequested) return;
        permissionRequested = true;
    }
    queue().async([] {
        auto center = platform::UserNotificationCenter::current();
        auto status = center->authorizationStatus();
        if (status == NotificationAuthorizationStatus::notDetermined ||
            status == NotificationAuthorizationStatus::provisional) {
            center->requestAuthorization(true, true);
        }
    });
}

void QuillarTransferNotification::resetPermissionRequestForTesting() {
    std::lock_guard lock(permissionMutex);
    permissionRequested = false;
}

void QuillarTransferNotification::rememberLabel(const std::string& label, std::uint64_t taskIdentifier) {
    auto table = storedLabels();
    table[std::to_string(taskIdentifier)] = label;
    Defaults::standard().set(labelsKey, table);
}

std::optional<std::string> QuillarTransferNotification::takeLabel(std::uint64_t taskIdentifier) {
    auto table = storedLabels();
    auto it = table.find(std::to_string(taskIdentifier));
    if (it == table.end()) return std::nullopt;
    std::string label = *it->second.string();
    table.erase(it);
    Defaults::standard().set(labelsKey, table);
    return label;
}

void QuillarTransferNotification::forgetAllLabels() { Defaults::standard().remove(labelsKey); }

const char* QuillarTransferNotification::statusName(NotificationAuthorizationStatus status) {
    switch (status) {
    case NotificationAuthorizationStatus::notDetermined: return "notDetermined";
    case NotificationAuthorizationStatus::denied: return "denied";
    case NotificationAuthorizationStatus::authorized: return "authorized";
    case NotificationAuthorizationStatus::provisional: return "provisional";
    case NotificationAuthorizationStatus::ephemeral: return "ephemeral";
    }
    return "unknown";
}

QuillarTransferNotification::PostResult QuillarTransferNotification::post(NotificationAuthorizationStatus status,
                                                                          const std::string& title,
                                                                          const std::string& body,
                                                                          platform::UserNotificationCenter& center) {
    if (status != NotificationAuthorizationStatus::authorized && status != NotificationAuthorizationStatus::provisional) {
        recordNote(std::string("not posted: authorization is ") + statusName(status));
        return PostResult::notAuthorized;
    }
    platform::NotificationRequest request{requestIdentifierPrefix + makeUUIDString(), title, body, true};
    if (auto failure = center.add(request)) {
        recordNote("add failed: " + *failure);
        return PostResult::addFailed;
    }
    recordNote("posted");
    return PostResult::posted;
}

void QuillarTransferNotification::recordNote(const std::string& line) {
    auto& defaults = Defaults::standard();
    defaults.setString(lastNoteKey, line);
    auto seconds = std::chrono::duration<double>(Clock::shared().now().time_since_epoch()).count();
    defaults.setDouble(lastNoteAtKey, seconds);
}

std::optional<std::pair<std::string, TimePoint>> QuillarTransferNotification::lastNote() {
    auto& defaults = Defaults::standard();
    auto object = defaults.object(lastNoteKey);
    if (!object || !object->isString()) return std::nullopt;
    auto seconds = std::chrono::duration<double>(defaults.doubleForKey(lastNoteAtKey));
    return std::make_pair(*object->string(),
                          TimePoint(std::chrono::duration_cast<TimePoint::duration>(seconds)));
}

NotificationAuthorizationStatus QuillarTransferNotification::authorizationStatus() {
    return platform::UserNotificationCenter::current()->authorizationStatus();
}

}  // namespace quillar
