// Reading states: the status a state shows, the operations the library uses, and the store's bound, notification
// and tolerance of stored data it cannot read.
#include <gtest/gtest.h>

#include <thread>

#include "Platform/defaults/Defaults.h"
#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/concurrency/NotificationCenter.h"
#include "Quillar/reading/ReadingStateStore.h"
#include "tests/support/TemporaryFolder.h"

namespace quillar::test {
namespace {

TimePoint at(int seconds) { return TimePoint(std::chrono::seconds(1700000000 + seconds)); }

struct StoreWorld {
    IsolatedAppFolders folders;
    std::shared_ptr<ManualMainQueue> queue = std::make_shared<ManualMainQueue>();
    int notifications = 0;
    std::shared_ptr<ObservationToken> observer;

    StoreWorld() {
        MainQueue::setShared(queue);
        ReadingStateStore::resetForTesting();
        observer = NotificationCenter::defaultCenter().addObserver(
            ReadingStateStore::didChangeNotification, nullptr, [this](const Notification&) {
                EXPECT_TRUE(queue->isCurrent());
                ++notifications;
            });
    }
    ~StoreWorld() {
        ReadingStateStore::resetForTesting();
        MainQueue::setShared(nullptr);
    }
    void storeRaw(const std::string& text) {
        platform::PropertyData data;
        data.bytes.assign(text.begin(), text.end());
        platform::Defaults::standard().set(ReadingStateStore::statesKey, platform::PropertyValue(data));
    }
};

TEST(DocumentReadingState, StatusOfAState) {
    auto pages = [](int n) {
        std::set<std::int64_t> visited;
        for (int i = 0; i < n; ++i) visited.insert(i);
        return visited;
    };
    const struct {
        const char* what;
        DocumentReadingState state;
        LibraryReadingStatus status;
    } cases[] = {
        {"default", {}, LibraryReadingStatus::unread},
        {"marked read without pages", {.markedReadAt = at(0)}, LibraryReadingStatus::read},
        {"9 of 10 pages", {.pageCount = 10, .visitedPages = pages(9)}, LibraryReadingStatus::read},
        {"8 of 10 pages", {.pageCount = 10, .visitedPages = pages(8)}, LibraryReadingStatus::inProgress},
        {"3 of 3 pages", {.pageCount = 3, .visitedPages = pages(3)}, LibraryReadingStatus::read},
        {"2 of 3 pages", {.pageCount = 3, .visitedPages = pages(2)}, LibraryReadingStatus::inProgress},
        {"1 of 1 page", {.pageCount = 1, .visitedPages = pages(1)}, LibraryReadingStatus::read},
        {"opened only", {.lastOpenedAt = at(0)}, LibraryReadingStatus::inProgress},
        {"pages of an unknown count", {.visitedPages = pages(1)}, LibraryReadingStatus::inProgress},
    };
    for (const auto& c : cases) EXPECT_EQ(c.state.status(), c.status) << c.what;
    EXPECT_TRUE(DocumentReadingState{}.hasNoProgress());
    EXPECT_EQ(enumFromRawValue(std::type_identity<LibraryReadingStatus>{}, "inProgress"),
              LibraryReadingStatus::inProgress);
    EXPECT_FALSE(enumFromRawValue(std::type_identity<LibraryReadingStatus>{}, "in_progress"));
}

TEST(DocumentReadingState, ResetMarkReadAndOpenKeepTheirDates) {
    DocumentReadingState state;
    EXPECT_FALSE(state.reset(at(10))) << "nothing to reset";
    EXPECT_EQ(state.resetAt, at(10));
    EXPECT_EQ(state.updatedAt, at(10));

    EXPECT_TRUE(state.markRead(at(20)));
    EXPECT_FALSE(state.markRead(at(30)));
    EXPECT_EQ(state.markedReadAt, at(20));
    state.markOpened(at(5));  // an earlier date still opens it, but does not lower updatedAt
    EXPECT_EQ(state.lastOpenedAt, at(5));
    EXPECT_EQ(state.updatedAt, at(20));

    state.starred = true;
    state.visitedPages = {1, 2};
    EXPECT_TRUE(state.reset(at(15)));
    EXPECT_TRUE(state.hasNoProgress());
    EXPECT_EQ(state.resetAt, at(15));
    EXPECT_EQ(state.updatedAt, at(20));
    EXPECT_TRUE(state.starred);

    const auto decoded = decodeDocumentReadingState(encodeDocumentReadingState(state));
    EXPECT_EQ(decoded, state);
    EXPECT_EQ(encodeDocumentReadingState(DocumentReadingState{.updatedAt = TimePoint(std::chrono::seconds(978307200))}),
              R"({"pageCount":0,"visitedPages":[],"updatedAt":0.0,"starred":false})");
}

TEST(ReadingStateStore, KeepsTheLatestTwoThousandStatesAndSharesOneMap) {
    StoreWorld world;
    ReadingStateStore::States states;
    for (int i = 0; i <= 2000; ++i) states["doc-" + std::to_string(i)] = DocumentReadingState{.updatedAt = at(i)};
    ReadingStateStore::saveAll(states);
    EXPECT_EQ(world.notifications, 1) << "posted at once on the main thread";
    EXPECT_EQ(platform::Defaults::standard().integerForKey(ReadingStateStore::revisionKey), 1);

    auto loaded = ReadingStateStore::loadAll();
    EXPECT_EQ(loaded, ReadingStateStore::loadAll()) << "no copy per call";
    EXPECT_EQ(loaded->size(), 2000u);
    EXPECT_FALSE(loaded->count("doc-0"));
    EXPECT_FALSE(ReadingStateStore::state("doc-0"));
    EXPECT_EQ(ReadingStateStore::state("doc-2000")->updatedAt, at(2000));

    ReadingStateStore::resetForTesting();  // as at the next launch
    EXPECT_EQ(ReadingStateStore::loadAll()->size(), 2000u);
    EXPECT_FALSE(ReadingStateStore::loadAll()->count("doc-0"));
}

TEST(ReadingStateStore, ASaveFromAWorkerNotifiesOnTheMainQueue) {
    StoreWorld world;
    std::thread([] { ReadingStateStore::saveAll({{"d", DocumentReadingState{.pageCount = 4}}}); }).join();
    EXPECT_EQ(world.notifications, 0);
    EXPECT_EQ(ReadingStateStore::state("d")->pageCount, 4) << "the store itself changed at once";
    world.queue->runPending();
    EXPECT_EQ(world.notifications, 1);
}

TEST(ReadingStateStore, StoredDataItCannotReadLosesOnlyWhatIsBad) {
    {
        StoreWorld world;
        world.storeRaw("not json");
        EXPECT_TRUE(ReadingStateStore::loadAll()->empty());
        ReadingStateStore::saveAll({{"new", DocumentReadingState{}}});
        const auto kept = platform::Defaults::standard().dataForKey(ReadingStateStore::unreadableKey);
        ASSERT_TRUE(kept);
        EXPECT_EQ(std::string(kept->bytes.begin(), kept->bytes.end()), "not json");
    }
    {
        StoreWorld world;
        world.storeRaw(R"({"good":{"pageCount":3,"visitedPages":[0],"updatedAt":1.5,"starred":true},)"
                       R"("no-starred":{"pageCount":3,"visitedPages":[],"updatedAt":1},)"
                       R"("bad-pages":{"pageCount":3,"visitedPages":"0","updatedAt":1,"starred":false}})");
        auto states = ReadingStateStore::loadAll();
        ASSERT_EQ(states->size(), 1u);
        EXPECT_TRUE(states->at("good").starred);
        EXPECT_EQ(states->at("good").visitedPages, (std::set<std::int64_t>{0}));
    }
}

}  // namespace
}  // namespace quillar::test
