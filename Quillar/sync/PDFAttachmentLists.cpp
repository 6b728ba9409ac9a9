#include "Quillar/sync/PDFAttachmentLists.h"

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/sync/PDFAttachmentChoiceStore.h"
#include "Quillar/zozudu/ZozuduProvider.h"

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

void PDFAttachmentLists::setRunnerForTesting(Runner runner) {
    std::lock_guard lock(mutex_);
    runner_ = std::move(runner);
}

void PDFAttachmentLists::fetchIfNeeded(const std::string& itemKey, const std::optional<std::string>& groupID,
                                       std::shared_ptr<ZozuduProvider> provider) {
    if (!provider) return;
    // The key is taken now: a listing that ends after an account switch is kept for the account that asked.
    const auto key = listKey(AccountDataRoot::activeAccountID(), itemKey, groupID);
    Runner runner;
    {
        std::lock_guard lock(mutex_);
        if (lists_.contains(key) || !inFlight_.insert(key).second) return;
        runner = runner_;
    }
    auto work = [this, key, itemKey, groupID, provider] {
        std::optional<std::vector<RemoteFile>> list;
        try {
            list = provider->attachments(itemKey, groupID, {});
        } catch (const std::exception& error) {
            DiagnosticsLog::append("pdf-choice", "attachments of " + itemKey + " not listed: " + error.what());
        }
        std::lock_guard lock(mutex_);
        inFlight_.erase(key);
        if (list) lists_[key] = std::move(*list);
    };
    if (runner) {
        runner(std::move(work));
        return;
    }
    static SerialQueue queue("quillar.pdf-attachments");
    queue.async(std::move(work));
}

}  // namespace quillar
