#include "Quillar/reader/pdfpane/rendering/PDFRenderScheduler.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

int PDFRenderScheduler::defaultWorkerCount() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min(3, cores - 1));
}

PDFRenderScheduler::PDFRenderScheduler(Finished finished, int workerCount) : finished_(std::move(finished)) {
    workers_.resize(static_cast<std::size_t>(std::max(workerCount, 1)));
    for (std::size_t i = 0; i < workers_.size(); ++i)
        workers_[i].thread = std::jthread([this, i](std::stop_token shutdown) { run(i, shutdown); });
}

PDFRenderScheduler::~PDFRenderScheduler() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        waiting_.clear();
        for (Worker& worker : workers_) worker.stop.request_stop();
    }
    wake_.notify_all();
    for (Worker& worker : workers_) {
        worker.thread.request_stop();
        if (worker.thread.joinable()) worker.thread.join();
    }
}

void PDFRenderScheduler::install(std::uint64_t generation, std::optional<platform::PDFDocument> document,
                                 Perform perform) {
    {
        std::lock_guard lock(mutex_);
        generation_ = generation;
        document_ = std::move(document);
        perform_ = std::move(perform);
        waiting_.clear();
        for (Worker& worker : workers_)
            if (worker.running && worker.running->key.generation != generation) worker.stop.request_stop();
    }
    wake_.notify_all();
    idle_.notify_all();
}

bool PDFRenderScheduler::isRunning(const PDFTileKey& key) const {
    return std::any_of(workers_.begin(), workers_.end(),
                       [&](const Worker& w) { return w.running && w.running->key == key; });
}

void PDFRenderScheduler::want(std::vector<PDFRenderWork> work) {
    {
        std::lock_guard lock(mutex_);
        waiting_.clear();
        if (document_) {
            std::unordered_set<PDFTileKey, PDFTileKey::Hash> seen;
            for (PDFRenderWork& item : work) {
                if (item.key.generation != generation_ || isRunning(item.key) || !seen.insert(item.key).second) continue;
                waiting_.push_back(std::move(item));
            }
        }
    }
    wake_.notify_all();
    idle_.notify_all();
}

std::size_t PDFRenderScheduler::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool PDFRenderScheduler::isIdle() const {
    std::lock_guard lock(mutex_);
    return waiting_.empty() && std::none_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.running.has_value(); });
}

bool PDFRenderScheduler::waitUntilIdle(std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, bound, [&] {
        return waiting_.empty() &&
               std::none_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.running.has_value(); });
    });
}

void PDFRenderScheduler::run(std::size_t index, std::stop_token shutdown) {
    WorkerDocument own;
    for (;;) {
        PDFRenderWork work;
        Perform perform;
        std::optional<platform::PDFDocument> installed;
        std::stop_token stop;
        {
            std::unique_lock lock(mutex_);
            const auto staleDocument = [&] { return own.document && own.generation != generation_; };
            wake_.wait(lock, [&] {
                return shuttingDown_ || shutdown.stop_requested() || !waiting_.empty() || staleDocument();
            });
            if (shuttingDown_ || shutdown.stop_requested()) return;
            if (waiting_.empty()) {
                // An earlier install's document is let go (outside the lock: closing it frees poppler's state).
                std::optional<platform::PDFDocument> old = std::move(own.document);
                own.document.reset();
                lock.unlock();
                old.reset();
                continue;
            }
            work = std::move(waiting_.front());
            waiting_.pop_front();
            Worker& worker = workers_[index];
            worker.running = work;
            worker.stop = std::stop_source();
            stop = worker.stop.get_token();
            perform = perform_;
            if (own.generation != generation_ || !own.document) installed = document_;
        }
        // The worker's document is made outside the lock: opening a sibling reads the file.
        if (installed) {
            own.generation = work.key.generation;
            try {
                own.document = installed->sibling();
            } catch (const std::exception& error) {
                // Drawing goes on with the shared document, one worker at a time.
                DiagnosticsLog::appendFailure("pdf-pane", "render worker without its own document", error.what());
                own.document = std::move(installed);
            }
        }
        bool drawn = false;
        if (perform && own.document && !stop.stop_requested()) {
            try {
                drawn = perform(work, *own.document, stop);
            } catch (const std::exception& error) {
                DiagnosticsLog::appendFailure("pdf-pane", "page drawing failed", error.what());
            }
        }
        if (finished_ && !stop.stop_requested()) finished_(work, drawn);
        {
            std::lock_guard lock(mutex_);
            workers_[index].running.reset();
        }
        idle_.notify_all();
    }
}

}  // namespace quillar
