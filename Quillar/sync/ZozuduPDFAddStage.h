#pragma once
// The steps of adding a PDF to the Zozudu library, reported as each begins. The raw values are what the pending
// add record stores and what breadcrumbs and failure reports carry.
#include <optional>
#include <string>

namespace quillar {

enum class ZozuduPDFAddStage {
    createItem,
    createAttachment,
    uploadAuthorize,
    uploadStorage,
    uploadRegister,
    webdavZip,
    webdavProp,
    itemMD5,
};

// "create_item", "create_attachment", "upload_authorize", "upload_storage", "upload_register", "webdav_zip",
// "webdav_prop", "item_md5".
std::string rawValue(ZozuduPDFAddStage stage);
// None for a text that is no raw value.
std::optional<ZozuduPDFAddStage> zozuduPDFAddStage(const std::string& rawValue);
// webdav_zip, webdav_prop and item_md5: the stages of an add to WebDAV after its items exist.
bool isWebDAV(ZozuduPDFAddStage stage);

}  // namespace quillar
