#pragma once
// A page canvas that wants the drawings of its document pushed to it when another canvas, undo or an install
// changed a page. The canvas keeps the shared_ptr whose weak copy is `owner`; once the canvas is gone the sink is
// dead and is dropped. The document keys its sinks by the owner's address (CanvasSinkID).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "Platform/ink/Drawing.h"

namespace quillar {

using CanvasSinkID = const void*;

struct CanvasSink {
    std::weak_ptr<const void> owner;
    // Called on the main thread with a page number and its drawing.
    std::function<void(std::int64_t page, const platform::ink::Drawing& drawing)> apply;

    CanvasSinkID id() const;  // the owner's address; null once it is gone
    bool isAlive() const { return !owner.expired(); }
};

// The sinks whose owner is still alive, in a new table.
std::map<CanvasSinkID, CanvasSink> liveCanvasSinks(const std::map<CanvasSinkID, CanvasSink>& sinks);

}  // namespace quillar
