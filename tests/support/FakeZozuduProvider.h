#pragma once
// A provider for model tests: answers from fields the test sets, records every call (its own and its library
// API's) in one log, and holds any call the test asks it to hold until released.
#include <memory>

#include "Quillar/zozudu/ZozuduProvider.h"
#include "tests/support/FakeZozuduCalls.h"
#include "tests/support/FakeZozuduLibraryAPI.h"

namespace quillar::test {

class FakeZozuduProvider final : public ZozuduProvider {
public:
    FakeZozuduProvider() : log(std::make_shared<FakeZozuduCalls>()), api(std::make_shared<FakeZozuduLibraryAPI>(log)) {}

    std::shared_ptr<FakeZozuduCalls> log;
    std::shared_ptr<FakeZozuduLibraryAPI> api;
    std::string user = "u1";
    std::vector<RemoteDocument> documentsAnswer;
    std::vector<RemoteCollection> collectionsAnswer;
    std::vector<RemoteDocument> trashAnswer;
    Membership membershipAnswer;  // recorded by documents() as it returns
    std::int64_t reportedCount = -1;  // documents() reports this count first when not negative

    std::string userID() const override { return user; }
    std::shared_ptr<ZozuduLibraryAPI> libraryAPI() const override { return api; }

    std::vector<RemoteDocument> documents(const std::optional<std::string>& groupID, const Progress& progress,
                                          std::stop_token stop) override {
        setActiveGroupID(groupID);
        if (progress && reportedCount >= 0) progress(reportedCount);
        log->enter("documents", {FakeZozuduCalls::text(groupID)}, stop);
        std::lock_guard lock(membershipMutex_);
        membership_ = membershipAnswer;
        return documentsAnswer;
    }
    std::vector<RemoteCollection> collections(const std::optional<std::string>& groupID,
                                              std::stop_token stop) override {
        log->enter("collections", {FakeZozuduCalls::text(groupID)}, stop);
        return collectionsAnswer;
    }
    std::vector<RemoteDocument> trashedDocuments(const std::optional<std::string>& groupID,
                                                 std::stop_token stop) override {
        log->enter("trashedDocuments", {FakeZozuduCalls::text(groupID)}, stop);
        return trashAnswer;
    }
    Membership lastDocumentsMembership() const override {
        std::lock_guard lock(membershipMutex_);
        return membership_;
    }
    void addToCollection(const std::string& itemKey, const std::string& collectionKey, std::stop_token stop) override {
        log->enter("addToCollection", {itemKey, collectionKey, FakeZozuduCalls::text(activeGroupID())}, stop);
    }
    void removeFromCollection(const std::string& itemKey, const std::string& collectionKey,
                              std::stop_token stop) override {
        log->enter("removeFromCollection", {itemKey, collectionKey, FakeZozuduCalls::text(activeGroupID())}, stop);
    }

private:
    mutable std::mutex membershipMutex_;
    Membership membership_;
};

}  // namespace quillar::test
