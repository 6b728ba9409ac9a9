#pragma once
// The lists of a paper's PDF attachments asked for during this run, per account and paper, in memory only.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Quillar/library/catalog/records/RemoteFile.h"

namespace quillar {

class ZozuduProvider;

class PDFAttachmentLists {
public:
    static PDFAttachmentLists& shared();

    // "<account>|<paper key>" (an empty account without one), the paper key as the choice store makes it.
    static std::string listKey(const std::optional<std::string>& accountID, const std::string& itemKey,
                               const std::optional<std::string>& groupID);

    // For the active account.
    std::optional<std::vector<RemoteFile>> cachedList(const std::string& itemKey,
                                                      const std::optional<std::string>& groupID) const;
    void store(const std::string& itemKey, const std::optional<std::string>& groupID, std::vector<RemoteFile> list);
    void removeAll();

    // Starts listing the item's PDF attachments in the background for the active account, unless the list is
    // cached or already being listed; the list is stored when the listing succeeds. Without a provider nothing
    // starts. A failed listing is logged and may be asked for again.
    void fetchIfNeeded(const std::string& itemKey, const std::optional<std::string>& groupID,
                       std::shared_ptr<ZozuduProvider> provider);
    // Runs the listings; a worker queue of the lists when none.
    using Runner = std::function<void(std::function<void()>)>;
    void setRunnerForTesting(Runner runner);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<RemoteFile>> lists_;
    std::set<std::string> inFlight_;
    Runner runner_;
};

}  // namespace quillar
