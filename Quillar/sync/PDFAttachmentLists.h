#pragma once
// The lists of a paper's PDF attachments asked for during this run, per account and paper, in memory only.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/library/catalog/RemoteFile.h"

namespace quillar {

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

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<RemoteFile>> lists_;
};

}  // namespace quillar
