#pragma once
// The render workers of a pane: min(3, cores − 1) threads (at least one), each drawing with its own sibling of the
// installed document, since one poppler document draws one thing at a time. The pane hands over, whenever its view
// changes, the whole list of work it wants, most needed first; that list replaces what still waits. An install
// (a new generation) drops waiting work and stops work in flight of older generations, so an old document's
// drawings never come back. Finished work is reported on the worker's thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "Platform/pdf/PDFDocument.h"
#include "Quillar/reader/pdfpane/rendering/PDFRenderWork.h"

namespace quillar {

class PDFRenderScheduler {
public:
    using Perform = std::function<bool(const PDFRenderWork&, const platform::PDFDocument&, std::stop_token)>;
    using Finished = std::function<void(const PDFRenderWork&, bool drawn)>;

    explicit PDFRenderScheduler(Finished finished, int workerCount = defaultWorkerCount());
    // Stops work in flight and waits for the workers.
    ~PDFRenderScheduler();
    PDFRenderScheduler(const PDFRenderScheduler&) = delete;
    PDFRenderScheduler& operator=(const PDFRenderScheduler&) = delete;

    static int defaultWorkerCount();
    int workerCount() const { return static_cast<int>(workers_.size()); }

    // From now on only work of this generation runs, with siblings of `document` (none: nothing runs).
    void install(std::uint64_t generation, std::optional<platform::PDFDocument> document, Perform perform);
    // Replaces the waiting work. Work of another generation, work already running and repeated keys are left out.
    void want(std::vector<PDFRenderWork> work);

    std::size_t waitingCount() const;
    bool isIdle() const;
    // Blocks until nothing waits or runs, or the bound passes; whether it became idle. For benchmarks and tests.
    bool waitUntilIdle(std::chrono::milliseconds bound);

private:
    struct Worker {
        std::jthread thread;
        std::optional<PDFRenderWork> running;
        std::stop_source stop;
    };
    struct WorkerDocument {
        std::uint64_t generation = 0;
        std::optional<platform::PDFDocument> document;
    };

    void run(std::size_t index, std::stop_token shutdown);
    bool isRunning(const PDFTileKey& key) const;  // under mutex_

    Finished finished_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t generation_ = 0;
    std::optional<platform::PDFDocument> document_;
    Perform perform_;
    std::deque<PDFRenderWork> waiting_;
    std::vector<Worker> workers_;
    bool shuttingDown_ = false;
};

}  // namespace quillar
