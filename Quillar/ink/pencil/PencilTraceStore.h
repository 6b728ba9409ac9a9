#pragma once
// Where the pencil trace's lines go: the last 500 in memory for the diagnostics report, and "pencil.log" in the
// diagnostics folder, written in batches on a utility queue at most once every 2 seconds so that logging never
// slows the pen. The file rotates to one previous generation once it passes 256 KiB. Any thread may append; file
// errors are ignored (the trace is a diagnostic and never bothers the user).
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/foundation/concurrency/SerialQueue.h"

namespace quillar {

class PencilTraceStore : public std::enable_shared_from_this<PencilTraceStore> {
public:
    static constexpr std::size_t recentLimit = 500;
    static constexpr std::uintmax_t rotationLimit = 262144;
    static constexpr Duration flushDelay = std::chrono::seconds(2);
    static constexpr const char* queueLabel = "com.quillar.pencil-trace";
    static constexpr const char* logName = "pencil.log";

    // The one store of the process, built on first use (its own utility queue, the shared clock).
    static PencilTraceStore& shared();
    // A store on the given queue and clock (tests: a manual queue sharing a manual clock).
    static std::shared_ptr<PencilTraceStore> make(std::shared_ptr<SerialQueue> queue, const Clock& clock);

    // Timestamps one line and queues it for the file; the first line after a flush schedules the next one.
    void append(const std::string& message);
    // Writes the pending lines; runs on the store's queue.
    void flush();
    SerialQueue& queue() { return *queue_; }

    std::vector<std::string> recentLines() const;
    std::optional<std::filesystem::path> directoryOverride() const;
    void setDirectoryOverride(std::optional<std::filesystem::path> folder);
    std::filesystem::path logURL() const;
    std::filesystem::path previousLogURL() const;

    // "2025-03-01T10:15:30.123Z": UTC with milliseconds.
    static std::string timestamp(TimePoint time);

private:
    PencilTraceStore(std::shared_ptr<SerialQueue> queue, const Clock& clock);
    std::filesystem::path directory() const;

    std::shared_ptr<SerialQueue> queue_;
    const Clock& clock_;
    mutable std::mutex lock_;
    std::deque<std::string> recent_;
    std::vector<std::string> pending_;
    bool flushScheduled_ = false;
    std::optional<std::filesystem::path> directoryOverride_;
};

}  // namespace quillar
