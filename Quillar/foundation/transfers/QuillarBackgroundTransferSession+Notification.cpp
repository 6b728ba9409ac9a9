// The completion notification of one transfer: whether to post it, its words, and what is recorded about it.
#include "Quillar/foundation/transfers/ApplicationState.h"
#include "Quillar/foundation/text/L10nCatalog.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"
#include "Quillar/foundation/transfers/QuillarTransferNotification.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/transfers/TransferTelemetry.h"

namespace quillar {

namespace {

using Failure = QuillarBackgroundTransferSession::TransferFailure;

const char* kindName(QuillarBackgroundTransferSession::Kind kind) {
    return kind == QuillarBackgroundTransferSession::Kind::download ? "download" : "upload";
}

const char* resultName(QuillarTransferNotification::PostResult result) {
    switch (result) {
    case QuillarTransferNotification::PostResult::posted: return "posted";
    case QuillarTransferNotification::PostResult::notAuthorized: return "not_authorized";
    case QuillarTransferNotification::PostResult::addFailed: return "add_failed";
    }
    return "add_failed";
}

// Failures the user did not see happen, except answers the server gave on purpose (4xx), go to the crash reporter.
void captureOffScreenFailure(const char* kind, const Failure& failure) {
    if (failure.type == Failure::Type::server && failure.code <= 499) return;
    bool transport = failure.type == Failure::Type::transport;
    TransferTelemetry::current()->captureWarning(
        "transfer.failed-off-screen", {{"kind", kind},
                                       {"state", "background"},
                                       {"reason", transport ? "network" : "http_5xx"},
                                       {transport ? "code" : "status", std::to_string(failure.code)}});
}

}  // namespace

void QuillarBackgroundTransferSession::postTransferNotification(const std::string& label, Kind kind,
                                                                std::optional<TransferFailure> failure) {
    auto state = ApplicationStateSource::current();
    const char* kindText = kindName(kind);
    bool succeeded = !failure;
    if (state == ApplicationState::active) {
        QuillarTransferNotification::recordNote("skipped: app was in the foreground");
        TransferTelemetry::current()->transferNotified(kindText, succeeded, "skipped_foreground");
        notificationPostFinished();
        return;
    }
    if (failure && state == ApplicationState::background) captureOffScreenFailure(kindText, *failure);

    std::string keyStem = std::string("library.transfer.notify.") + kindText + (succeeded ? ".success" : ".failure");
    std::string title = L10nCatalog::localizedText(keyStem + "_title");
    std::string body = label.empty()
                           ? L10nCatalog::localizedText(keyStem + "_body")
                           : L10nCatalog::formattedText(succeeded ? "library.transfer.notify.success_body_named"
                                                                  : "library.transfer.notify.failure_body_named",
                                                        {label});
    QuillarTransferNotification::queue().async([this, title, body, kindText, succeeded] {
        auto center = platform::UserNotificationCenter::current();
        auto result = QuillarTransferNotification::post(center->authorizationStatus(), title, body, *center);
        MainQueue::shared().post([this, result, kindText, succeeded] {
            TransferTelemetry::current()->transferNotified(kindText, succeeded, resultName(result));
            notificationPostFinished();
        });
    });
}

}  // namespace quillar
