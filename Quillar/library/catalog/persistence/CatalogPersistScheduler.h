#pragma once
// Coalesced catalogue writes for one library model. The model copies its catalogue into inputs on the main thread;
// the writes run one after another on one worker, in the order scheduled. Identical inputs are not written twice,
// and of several pending writes for one file that nobody awaits only the newest runs. Each write answers a
// completion that finishes on the main queue; a failed write that nobody awaits is logged.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/SerialQueue.h"
#include "Quillar/library/catalog/persistence/CatalogPersistSequence.h"
#include "Quillar/library/catalog/persistence/ScheduledCatalogWrite.h"

namespace quillar {

class CatalogPersistScheduler {
public:
    // Writes one snapshot for an account; throws on failure. The default is LibraryCatalogSnapshot::write.
    using WriteFunction = std::function<void(const LibraryCatalogSnapshot&, const std::optional<std::string>& accountID)>;

    explicit CatalogPersistScheduler(WriteFunction write = {});
    // Lets the writes already queued finish.
    ~CatalogPersistScheduler();

    // Main queue. Schedules a write of the inputs for the account, or answers the write already scheduled last when
    // its inputs are the same (marking it awaited when this caller awaits it).
    std::shared_ptr<TaskCompletion> schedule(CatalogPersistInputs inputs, bool awaited,
                                             const std::optional<std::string>& accountID);

    // The write scheduled last, until it fails.
    const std::optional<ScheduledCatalogWrite>& latest() const { return state_->latest; }
    // The completion of the write scheduled last.
    const std::shared_ptr<TaskCompletion>& tail() const { return state_->tail; }
    CatalogPersistSequence& sequence() { return *state_->sequence; }

    // Blocks until every write queued so far has run on the worker (their completions still wait for the main
    // queue). Tests only.
    void waitForWorker();

private:
    struct State {
        std::optional<ScheduledCatalogWrite> latest;
        std::shared_ptr<TaskCompletion> tail;
        std::shared_ptr<CatalogPersistSequence> sequence = std::make_shared<CatalogPersistSequence>();
    };
    static void runWrite(const WriteFunction& write, const ScheduledCatalogWrite& scheduled,
                         const std::shared_ptr<CatalogPersistSequence>& sequence, std::uint64_t number,
                         const std::optional<std::string>& accountID);

    WriteFunction write_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<SerialQueue> worker_;
};

}  // namespace quillar
