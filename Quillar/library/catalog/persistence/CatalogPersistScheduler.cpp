#include "Quillar/library/catalog/persistence/CatalogPersistScheduler.h"

#include "Quillar/foundation/concurrency/MainQueue.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"

namespace quillar {

namespace {

std::string describe(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

CatalogPersistScheduler::CatalogPersistScheduler(WriteFunction write)
    : write_(write ? std::move(write) : WriteFunction(&LibraryCatalogSnapshot::write)),
      worker_(std::make_unique<SerialQueue>("quillar.catalog.persist")) {}

CatalogPersistScheduler::~CatalogPersistScheduler() { worker_.reset(); }

std::shared_ptr<TaskCompletion> CatalogPersistScheduler::schedule(CatalogPersistInputs inputs, bool awaited,
                                                                  const std::optional<std::string>& accountID) {
    auto& state = *state_;
    if (state.latest && state.latest->inputs == inputs) {
        if (awaited) state.latest->demand->markAwaited();
        return state.latest->task;
    }
    const std::uint64_t number = state.sequence->advance(inputs.file);
    ScheduledCatalogWrite scheduled{std::move(inputs), TaskCompletion::make(),
                                    std::make_shared<CatalogPersistDemand>(awaited)};

    // The completion: a failed write lets the same inputs be written again, and is logged when nobody waits for it.
    std::weak_ptr<State> weakState = state_;
    auto completion = scheduled.task;
    auto demand = scheduled.demand;
    auto writtenInputs = std::make_shared<const CatalogPersistInputs>(scheduled.inputs);
    auto finishOnMain = [weakState, completion, demand, writtenInputs](std::exception_ptr failure) {
        if (failure) {
            if (auto state = weakState.lock(); state && state->latest && state->latest->inputs == *writtenInputs)
                state->latest.reset();
            if (!demand->isAwaited())
                DiagnosticsLog::appendFailure("catalog", "write failed", describe(failure));
        }
        completion->finish(failure);
    };

    auto sequence = state.sequence;
    worker_->async([write = write_, scheduled, sequence, number, accountID, finishOnMain] {
        std::exception_ptr failure;
        try {
            runWrite(write, scheduled, sequence, number, accountID);
        } catch (...) {
            failure = std::current_exception();
        }
        MainQueue::shared().post([finishOnMain, failure] { finishOnMain(failure); });
    });

    state.tail = completion;
    state.latest = std::move(scheduled);
    return completion;
}

void CatalogPersistScheduler::runWrite(const WriteFunction& write, const ScheduledCatalogWrite& scheduled,
                                       const std::shared_ptr<CatalogPersistSequence>& sequence, std::uint64_t number,
                                       const std::optional<std::string>& accountID) {
    // A newer write for the same file makes this one needless, unless somebody waits for it.
    if (!scheduled.demand->isAwaited() && sequence->latest(scheduled.inputs.file) != number) return;
    write(scheduled.inputs.snapshot(), accountID);
}

void CatalogPersistScheduler::waitForWorker() {
    worker_->sync([] {});
}

}  // namespace quillar
