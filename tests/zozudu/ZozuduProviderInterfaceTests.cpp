// The provider the app holds without a Zozudu client, and the held calls of the test provider.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Quillar/zozudu/UnavailableZozuduProvider.h"
#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduLibraryAPI.h"
#include "tests/support/FakeZozuduProvider.h"

namespace quillar::test {
namespace {

TEST(UnavailableZozuduProvider, EveryRequestFailsAsNotImplemented) {
    UnavailableZozuduProvider provider;
    auto api = provider.libraryAPI();
    const std::function<void()> requests[] = {
        [&] { provider.documents("G", {}, {}); },
        [&] { provider.collections(std::nullopt, {}); },
        [&] { provider.trashedDocuments(std::nullopt, {}); },
        [&] { provider.addToCollection("I", "C", {}); },
        [&] { provider.removeFromCollection("I", "C", {}); },
        [&] { api->fetchTopItemVersions("u", std::nullopt, {}); },
        [&] { api->fetchGroups("u", {}); },
        [&] { api->patchItem("u", "I", std::nullopt, {}, {}); },
        [&] { api->createCollection("u", "n", std::nullopt, std::nullopt, {}); },
        [&] { api->fetchItemResponse("u", "I", std::nullopt, {}); },
        [&] { api->fetchChildAttachments("u", "I", std::nullopt, {}); },
        [&] { api->deleteItem("u", "I", std::nullopt, {}); },
    };
    for (const auto& request : requests) {
        try {
            request();
            ADD_FAILURE() << "a request succeeded";
        } catch (const ZozuduAPIError& error) {
            EXPECT_EQ(error.code(), ZozuduAPIError::Code::notImplemented);
        }
    }
    EXPECT_EQ(provider.activeGroupID(), "G");  // a listing moves the library the provider works in
}

TEST(FakeZozuduProvider, HeldCallsWaitForReleaseOrEndOnStop) {
    FakeZozuduProvider provider;
    provider.log->hold("collections");
    provider.collectionsAnswer = {RemoteCollection{"C1", "One", std::nullopt, std::nullopt}};

    auto released = std::async(std::launch::async, [&] { return provider.collections(std::nullopt, {}); });
    std::stop_source stop;
    auto stopped = std::async(std::launch::async, [&] { return provider.collections("G", stop.get_token()); });
    while (provider.log->calls("collections").size() < 2) std::this_thread::yield();
    stop.request_stop();
    EXPECT_THROW(stopped.get(), CancellationError);
    provider.log->release("collections");
    EXPECT_EQ(released.get().size(), 1u);

    provider.log->fail("trashedDocuments", std::make_exception_ptr(ZozuduAPIError::notFound()));
    EXPECT_THROW(provider.trashedDocuments(std::nullopt, {}), ZozuduAPIError);
}

}  // namespace
}  // namespace quillar::test
