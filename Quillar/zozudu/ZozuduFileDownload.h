#pragma once
// An attachment's file fetched from Zozudu storage through the one transfer session, in the form the PDF fetch
// relies on: a missing file is ZozuduAPIError::notFound, a transport failure ZozuduAPIError::networkError and a
// cancel CancellationError. Blocks until the transfer ends, so callers run it on a worker.
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/foundation/transfers/QuillarBackgroundTransferSession.h"

namespace quillar {

class ZozuduFileDownload {
public:
    // "/groups/<group>/items/<key>/file" for a non-empty group, else "/users/<user>/items/<key>/file"; none when an
    // id could change the path (it is not a safe path component).
    static std::optional<std::string> attachmentFilePath(const std::string& userID,
                                                         const std::optional<std::string>& groupID,
                                                         const std::string& attachmentKey);
    // Runs the request and answers the downloaded file; on any failure no file is left.
    static std::filesystem::path run(QuillarBackgroundTransferSession& session, platform::HTTPRequest request,
                                     const std::string& notifyLabel,
                                     QuillarBackgroundTransferSession::ProgressHandler onProgress,
                                     std::stop_token stop);
};

}  // namespace quillar
