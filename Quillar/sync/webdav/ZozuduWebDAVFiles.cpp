#include "Quillar/sync/webdav/ZozuduWebDAVFiles.h"

#include <system_error>

#include "Platform/files/AppFolders.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/text/L10nCatalog.h"

namespace quillar {

ZozuduWebDAVFiles::UnsafeKeyError::UnsafeKeyError() : Error(L10nCatalog::localizedText("webdav.error.unsafe_key")) {}

void ZozuduWebDAVFiles::deleteFiles(const std::string& attachmentKey, std::stop_token stop) const {
    const auto key = safePathComponent(attachmentKey);
    if (!key) throw UnsafeKeyError();
    client->deleteFile("zozudu/" + *key + ".prop", stop);
    client->deleteFile("zozudu/" + *key + ".zip", stop);
}

std::filesystem::path ZozuduWebDAVFiles::defaultWorkDirectory() {
    auto folder = platform::AppFolders::privateTemporary() / "webdav";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace quillar
