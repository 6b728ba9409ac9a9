#include "Quillar/zozudu/ZozuduFileDownload.h"

#include "Platform/files/SafePathComponent.h"
#include "Platform/net/NetworkError.h"
#include "Quillar/zozudu/ZozuduAPIError.h"

namespace quillar {

std::optional<std::string> ZozuduFileDownload::attachmentFilePath(const std::string& userID,
                                                                  const std::optional<std::string>& groupID,
                                                                  const std::string& attachmentKey) {
    if (!isSafePathComponent(attachmentKey)) return std::nullopt;
    std::string prefix;
    if (groupID && !groupID->empty()) {
        if (!isSafePathComponent(*groupID)) return std::nullopt;
        prefix = "/groups/" + *groupID;
    } else {
        if (!isSafePathComponent(userID)) return std::nullopt;
        prefix = "/users/" + userID;
    }
    return prefix + "/items/" + attachmentKey + "/file";
}

std::filesystem::path ZozuduFileDownload::run(QuillarBackgroundTransferSession& session, platform::HTTPRequest request,
                                              const std::string& notifyLabel,
                                              QuillarBackgroundTransferSession::ProgressHandler onProgress,
                                              std::stop_token stop) {
    auto future = session.download(std::move(request), notifyLabel, std::move(onProgress), false, stop);
    std::optional<QuillarBackgroundTransferSession::Download> download;
    try {
        download.emplace(future.get());
    } catch (const platform::NetworkError&) {
        throw ZozuduAPIError::networkError(std::current_exception());
    }
    if (download->response().statusCode == 404) {
        std::error_code ignored;
        std::filesystem::remove(download->fileWhateverTheStatus(), ignored);
        throw ZozuduAPIError::notFound();
    }
    return download->fileOfSuccessfulResponse();
}

}  // namespace quillar
