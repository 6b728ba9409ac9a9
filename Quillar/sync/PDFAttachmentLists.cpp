#include "Quillar/sync/PDFAttachmentLists.h"

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"

namespace quillar {

PDFAttachmentLists& PDFAttachmentLists::shared() {
    static PDFAttachmentLists lists;
    return lists;
}

std::string PDFAttachmentLists::listKey(const std::optional<std::string>& accountID, const std::string& itemKey,
                                        const std::optional<std::string>& groupID) {
    return accountID.value_or("") + "|" + PDFAttachmentChoiceStore::paperKey(itemKey, groupID);
}

std::optional<std::vector<RemoteFile>> PDFAttachmentLists::cachedList(const std::string& itemKey,
                                                                      const std::optional<std::string>& groupID) const {
    const auto key = listKey(AccountDataRoot::activeAccountID(), itemKey, groupID);
    std::lock_guard lock(mutex_);
    auto found = lists_.find(key);
    if (found == lists_.end()) return std::nullopt;
    return found->second;
}

void PDFAttachmentLists::store(const std::string& itemKey, const std::optional<std::string>& groupID,
                               std::vector<RemoteFile> list) {
    const auto key = listKey(AccountDataRoot::activeAccountID(), itemKey, groupID);
    std::lock_guard lock(mutex_);
    lists_[key] = std::move(list);
}

void PDFAttachmentLists::removeAll() {
    std::lock_guard lock(mutex_);
    lists_.clear();
}

}  // namespace quillar
