#include "Quillar/ink/document/CanvasSink.h"

namespace quillar {

CanvasSinkID CanvasSink::id() const { return owner.lock().get(); }

std::map<CanvasSinkID, CanvasSink> liveCanvasSinks(const std::map<CanvasSinkID, CanvasSink>& sinks) {
    std::map<CanvasSinkID, CanvasSink> live;
    for (const auto& [id, sink] : sinks)
        if (sink.isAlive()) live.emplace(id, sink);
    return live;
}

}  // namespace quillar
