#include "Quillar/sync/ZozuduPDFAddStage.h"

#include <iterator>

namespace quillar {

namespace {

constexpr const char* stageValues[] = {"create_item",     "create_attachment", "upload_authorize",
                                       "upload_storage",  "upload_register",   "webdav_zip",
                                       "webdav_prop",     "item_md5"};

}  // namespace

std::string rawValue(ZozuduPDFAddStage stage) { return stageValues[static_cast<int>(stage)]; }

std::optional<ZozuduPDFAddStage> zozuduPDFAddStage(const std::string& raw) {
    for (int i = 0; i < static_cast<int>(std::size(stageValues)); ++i)
        if (raw == stageValues[i]) return static_cast<ZozuduPDFAddStage>(i);
    return std::nullopt;
}

bool isWebDAV(ZozuduPDFAddStage stage) {
    return stage == ZozuduPDFAddStage::webdavZip || stage == ZozuduPDFAddStage::webdavProp ||
           stage == ZozuduPDFAddStage::itemMD5;
}

}  // namespace quillar
