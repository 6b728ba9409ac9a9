// The render workers: work runs in the order the pane wants it, a new list replaces what still waits, workers draw at
// the same time, and an install stops and drops the old document's work.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "Quillar/reader/pdfpane/rendering/PDFRenderScheduler.h"
#include "tests/reader/pdfpane/PDFPaneTestDocuments.h"

using namespace quillar;
using namespace std::chrono_literals;

namespace {

PDFRenderWork work(int column, std::uint64_t generation = 1) {
    return {PDFTileKey{generation, 0, 0, 100, column, 0}, Rect(0, 0, 10, 10), 1};
}

// A gate the performing workers wait at until the test opens it, and a record of what they did.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int waiting = 0;
    std::vector<int> started, finished;
    std::vector<bool> stoppedOnRelease;

    bool perform(const PDFRenderWork& w, std::stop_token stop) {
        std::unique_lock lock(mutex);
        started.push_back(w.key.column);
        ++waiting;
        changed.notify_all();
        // A stop request opens the gate for that worker too.
        std::stop_callback wake(stop, [this] { changed.notify_all(); });
        changed.wait_for(lock, 30s, [&] { return open || stop.stop_requested(); });
        --waiting;
        stoppedOnRelease.push_back(stop.stop_requested());
        return true;
    }
    void note(const PDFRenderWork& w) {
        std::lock_guard lock(mutex);
        finished.push_back(w.key.column);
    }
    bool waitForWaiting(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 30s, [&] { return waiting >= count; });
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

platform::PDFDocument document() {
    return platform::PDFDocument::fromBytes(test::PDFPaneTestDocuments::textPages(1));
}

}  // namespace

TEST(PDFRenderScheduler, RunsTheLatestListInOrder) {
    Gate gate;
    PDFRenderScheduler scheduler([&](const PDFRenderWork& w, bool) { gate.note(w); }, 1);
    scheduler.install(1, document(), [&](const PDFRenderWork& w, const platform::PDFDocument&, std::stop_token stop) {
        return gate.perform(w, stop);
    });
    scheduler.want({work(0), work(1), work(2)});
    ASSERT_TRUE(gate.waitForWaiting(1));
    // While 0 runs the pane wants something else: 1 is forgotten, 0 is not run twice, repeats and other generations
    // are left out.
    scheduler.want({work(2), work(0), work(3), work(2), work(9, 7)});
    EXPECT_EQ(scheduler.waitingCount(), 2u);
    gate.release();
    ASSERT_TRUE(scheduler.waitUntilIdle(30s));
    EXPECT_EQ(gate.finished, (std::vector<int>{0, 2, 3}));
}

TEST(PDFRenderScheduler, WorkersDrawAtTheSameTime) {
    EXPECT_GE(PDFRenderScheduler::defaultWorkerCount(), 1);
    EXPECT_LE(PDFRenderScheduler::defaultWorkerCount(), 3);
    Gate gate;
    PDFRenderScheduler scheduler([&](const PDFRenderWork& w, bool) { gate.note(w); }, 3);
    scheduler.install(1, document(), [&](const PDFRenderWork& w, const platform::PDFDocument&, std::stop_token stop) {
        return gate.perform(w, stop);
    });
    scheduler.want({work(0), work(1), work(2), work(3)});
    EXPECT_TRUE(gate.waitForWaiting(3));  // three at once, each with a document of its own
    gate.release();
    ASSERT_TRUE(scheduler.waitUntilIdle(30s));
    EXPECT_EQ(gate.finished.size(), 4u);
}

TEST(PDFRenderScheduler, AnInstallStopsAndDropsTheOldDocumentsWork) {
    Gate gate;
    PDFRenderScheduler scheduler([&](const PDFRenderWork& w, bool) { gate.note(w); }, 1);
    const auto perform = [&](const PDFRenderWork& w, const platform::PDFDocument&, std::stop_token stop) {
        return gate.perform(w, stop);
    };
    scheduler.install(1, document(), perform);
    scheduler.want({work(0), work(1)});
    ASSERT_TRUE(gate.waitForWaiting(1));
    scheduler.install(2, document(), perform);
    ASSERT_TRUE(scheduler.waitUntilIdle(30s));
    // Work 0 was stopped and not reported; 1 never ran; old work asked for later is refused.
    EXPECT_EQ(gate.started, (std::vector<int>{0}));
    EXPECT_EQ(gate.stoppedOnRelease, (std::vector<bool>{true}));
    EXPECT_TRUE(gate.finished.empty());
    scheduler.want({work(5, 1)});
    EXPECT_EQ(scheduler.waitingCount(), 0u);

    gate.release();
    scheduler.want({work(6, 2)});
    ASSERT_TRUE(scheduler.waitUntilIdle(30s));
    EXPECT_EQ(gate.finished, (std::vector<int>{6}));
    // Without a document nothing runs.
    scheduler.install(3, std::nullopt, perform);
    scheduler.want({work(7, 3)});
    EXPECT_TRUE(scheduler.isIdle());
}
