#include "Quillar/sync/PendingAddDocumentStore.h"

#include "Quillar/foundation/text/TextTrimming.h"
#include "Quillar/zozudu/ZozuduFileFacts.h"

namespace quillar {

namespace {

void setOrRemove(platform::Defaults& defaults, const char* key, const std::optional<std::string>& value) {
    if (value && !value->empty())
        defaults.setString(key, *value);
    else
        defaults.remove(key);
}

}  // namespace

std::optional<PendingAddDocumentStore::Pending> PendingAddDocumentStore::load(const platform::Defaults& defaults) {
    auto id = defaults.stringForKey(idKey);
    if (!id || id->empty()) return std::nullopt;
    Pending pending;
    pending.id = *id;
    if (auto group = defaults.stringForKey(groupIDKey); group && !group->empty()) pending.groupID = group;
    pending.attachmentKey = trimmedNonEmpty(defaults.stringForKey(attachmentKeyKey));
    if (auto stage = defaults.stringForKey(stageKey)) pending.stage = zozuduPDFAddStage(*stage);
    pending.md5 = trimmedNonEmpty(defaults.stringForKey(md5Key));
    if (auto mtime = defaults.object(mtimeKey); mtime && mtime->isNumber() && !mtime->isBool())
        pending.mtime = mtime->integerValue();
    return pending;
}

void PendingAddDocumentStore::save(const std::optional<Pending>& pending, platform::Defaults& defaults) {
    if (!pending || pending->id.empty()) {
        for (const char* key : {idKey, groupIDKey, attachmentKeyKey, stageKey, md5Key, mtimeKey}) defaults.remove(key);
        return;
    }
    defaults.setString(idKey, pending->id);
    setOrRemove(defaults, groupIDKey, pending->groupID);
    setOrRemove(defaults, attachmentKeyKey, pending->attachmentKey);
    setOrRemove(defaults, stageKey,
                pending->stage ? std::optional<std::string>(rawValue(*pending->stage)) : std::nullopt);
    setOrRemove(defaults, md5Key, pending->md5);
    if (pending->mtime)
        defaults.setInteger(mtimeKey, *pending->mtime);
    else
        defaults.remove(mtimeKey);
}

void PendingAddDocumentStore::markStage(ZozuduPDFAddStage stage, const std::string& documentID,
                                        platform::Defaults& defaults) {
    auto pending = load(defaults);
    if (!pending || pending->id != documentID || !pending->attachmentKey) return;
    pending->stage = stage;
    save(pending, defaults);
}

std::optional<PendingAddDocumentStore::ResumePoint> PendingAddDocumentStore::resumePoint(
    const std::optional<std::string>& md5, const std::optional<std::string>& groupID,
    const std::optional<Pending>& pending) {
    if (!pending || !pending->attachmentKey || !pending->stage || !isWebDAV(*pending->stage) || !pending->mtime)
        return std::nullopt;
    if (pending->groupID != groupID) return std::nullopt;
    if (normalizedMD5Hex(md5) != normalizedMD5Hex(pending->md5)) return std::nullopt;
    return ResumePoint{pending->id, *pending->attachmentKey, *pending->stage, *pending->mtime};
}

}  // namespace quillar
