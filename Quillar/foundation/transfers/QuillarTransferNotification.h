#pragma once
// The notifications of finished background transfers: the one-time permission request, the labels that name a
// transfer's item, the posting itself and a one-line note of the last thing that happened (shown by the
// notification settings). No preference switches them; the gates are the application state and the permission.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "Platform/notify/UserNotificationCenter.h"
#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class SerialQueue;

class QuillarTransferNotification {
public:
    enum class PostResult { posted, notAuthorized, addFailed };

    static constexpr const char* labelsKey = "quillar.transferNotification.labelsByTask";
    static constexpr const char* lastNoteKey = "quillar.transferNotification.lastNote";
    static constexpr const char* lastNoteAtKey = "quillar.transferNotification.lastNoteAt";
    static constexpr const char* requestIdentifierPrefix = "lexomir.transfer.";

    // Asks for permission at most once per process; returns at once (the asking runs on the notification queue).
    static void requestPermissionIfNeeded();
    static void rememberLabel(const std::string& label, std::uint64_t taskIdentifier);
    // Removes and answers the label stored for the task.
    static std::optional<std::string> takeLabel(std::uint64_t taskIdentifier);
    // Drops every stored label (at start-up: transfers of an earlier process never finish in this one).
    static void forgetAllLabels();

    // Posts the notification when the status permits it, recording what happened in the note.
    static PostResult post(platform::NotificationAuthorizationStatus status, const std::string& title,
                           const std::string& body, platform::UserNotificationCenter& center);
    static void recordNote(const std::string& line);
    static std::optional<std::pair<std::string, TimePoint>> lastNote();
    // The current center's permission status; blocks briefly, so call it off the main thread.
    static platform::NotificationAuthorizationStatus authorizationStatus();

    // The queue on which the notification center is asked.
    static SerialQueue& queue();
    static const char* statusName(platform::NotificationAuthorizationStatus status);
    static void resetPermissionRequestForTesting();
};

}  // namespace quillar
