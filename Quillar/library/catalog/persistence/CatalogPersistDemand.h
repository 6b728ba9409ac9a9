#pragma once
// Whether somebody waits for one scheduled catalogue write; an awaited write is never dropped.
#include <atomic>

namespace quillar {

class CatalogPersistDemand {
public:
    explicit CatalogPersistDemand(bool awaited) : awaited_(awaited) {}
    void markAwaited() { awaited_.store(true); }
    bool isAwaited() const { return awaited_.load(); }

private:
    std::atomic<bool> awaited_;
};

}  // namespace quillar
