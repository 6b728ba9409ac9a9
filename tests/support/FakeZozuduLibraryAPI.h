#pragma once
// A library API that records its calls into a shared log and answers from fields the test sets.
#include <map>
#include <memory>

#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "tests/support/FakeZozuduCalls.h"

namespace quillar::test {

class FakeZozuduLibraryAPI final : public ZozuduLibraryAPI {
public:
    explicit FakeZozuduLibraryAPI(std::shared_ptr<FakeZozuduCalls> calls) : calls_(std::move(calls)) {}

    std::int64_t libraryVersion = 1;
    std::vector<RemoteGroup> groups;
    std::string createdCollectionKey = "NEWCOLL1";
    std::vector<ZozuduItemPatch> patches;  // in the order written
    ZozuduLibraryChanges changes;
    std::map<std::string, ZozuduItemResponse> items;  // by key; a missing key answers a bare item of that key
    std::map<std::string, std::vector<ZozuduItemResponse>> childAttachments;  // by parent key

    std::int64_t fetchTopItemVersions(const std::string& userID, const std::optional<std::string>& groupID,
                                      std::stop_token stop) override {
        calls_->enter("fetchTopItemVersions", {userID, FakeZozuduCalls::text(groupID)}, stop);
        return libraryVersion;
    }
    std::vector<RemoteGroup> fetchGroups(const std::string& userID, std::stop_token stop) override {
        calls_->enter("fetchGroups", {userID}, stop);
        return groups;
    }
    void patchItem(const std::string& userID, const std::string& itemKey, const std::optional<std::string>& groupID,
                   ZozuduItemPatch patch, std::stop_token stop) override {
        calls_->enter("patchItem", {userID, itemKey, FakeZozuduCalls::text(groupID)}, stop);
        std::lock_guard lock(mutex_);
        patches.push_back(std::move(patch));
    }
    RemoteCollection createCollection(const std::string& userID, const std::string& name,
                                      const std::optional<std::string>& parentKey,
                                      const std::optional<std::string>& groupID, std::stop_token stop) override {
        calls_->enter("createCollection",
                      {userID, name, FakeZozuduCalls::text(parentKey), FakeZozuduCalls::text(groupID)}, stop);
        RemoteCollection collection;
        collection.id = createdCollectionKey;
        collection.name = name;
        collection.parentID = parentKey;
        collection.groupID = groupID;
        return collection;
    }

    ZozuduLibraryChanges changesSinceVersion(const std::string& userID, const std::optional<std::string>& groupID,
                                             std::int64_t sinceVersion, std::stop_token stop) override {
        calls_->enter("changesSinceVersion", {userID, FakeZozuduCalls::text(groupID), std::to_string(sinceVersion)},
                      stop);
        return changes;
    }
    ZozuduItemResponse fetchItemResponse(const std::string& userID, const std::string& itemKey,
                                         const std::optional<std::string>& groupID, std::stop_token stop) override {
        calls_->enter("fetchItemResponse", {userID, itemKey, FakeZozuduCalls::text(groupID)}, stop);
        std::lock_guard lock(mutex_);
        if (auto found = items.find(itemKey); found != items.end()) return found->second;
        return {.key = itemKey, .version = 1, .data = {.key = itemKey, .version = 1}};
    }
    std::vector<ZozuduItemResponse> fetchChildAttachments(const std::string& userID, const std::string& parentKey,
                                                          const std::optional<std::string>& groupID,
                                                          std::stop_token stop) override {
        calls_->enter("fetchChildAttachments", {userID, parentKey, FakeZozuduCalls::text(groupID)}, stop);
        std::lock_guard lock(mutex_);
        return childAttachments[parentKey];
    }
    void deleteItem(const std::string& userID, const std::string& itemKey, const std::optional<std::string>& groupID,
                    std::stop_token stop) override {
        calls_->enter("deleteItem", {userID, itemKey, FakeZozuduCalls::text(groupID)}, stop);
    }

private:
    std::shared_ptr<FakeZozuduCalls> calls_;
    std::mutex mutex_;
};

}  // namespace quillar::test
