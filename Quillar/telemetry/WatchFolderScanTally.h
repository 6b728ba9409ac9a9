#pragma once
// The running count of one watch-folder batch: opened by the first import run that finds PDFs, extended by later
// runs while it is open, and sent as one "WatchFolder.scanned" signal when the batch's queue has emptied.
// Process-wide, under its own lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace quillar {

class WatchFolderScanTally {
public:
    struct Counts {
        std::int64_t found = 0;
        std::int64_t renamed = 0;
        std::int64_t added = 0;
        std::int64_t failed = 0;
        std::string mode;
        bool operator==(const Counts&) const = default;
    };

    static WatchFolderScanTally& shared();

    // Opens the tally with these counts, or adds them to the open one; the mode becomes this run's.
    void openOrContinue(std::int64_t found, std::int64_t renamed, const std::string& mode);
    // Each adds 1 to its count when the tally is open; nothing otherwise.
    void countAdded();
    void countFailed();
    bool isOpen() const;
    std::optional<Counts> current() const;
    // Closes the tally and sends what it counted, when it found anything; nothing when it was not open.
    void report();
    void resetForTesting();

    // "WatchFolder.scanned" with the four counts as count buckets and "mode", when signals may be sent.
    static void sendScanned(const Counts& counts);

private:
    mutable std::mutex mutex_;
    std::optional<Counts> open_;
};

}  // namespace quillar
