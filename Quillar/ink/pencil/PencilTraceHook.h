#pragma once
// Where ink surfaces report what the pencil trace records: strokes and erases, tools, settings, render scales, and
// which surfaces have ink input on. The shared hook does nothing until the pencil trace installs itself; the ink
// code calls it unconditionally, so tracing stays one decision in one place.
#include <memory>
#include <optional>

#include "Platform/ink/Stroke.h"
#include "Platform/ink/Tool.h"

class QQuickItem;

namespace quillar {

enum class PencilTraceSurface { pdf, reading };

class PencilTraceHook {
public:
    virtual ~PencilTraceHook() = default;

    // The installed hook, or an inert one.
    static PencilTraceHook& shared();
    // Installs a hook (the pencil trace, or a recording fake in tests); nullptr puts the inert one back.
    static void install(std::shared_ptr<PencilTraceHook> hook);

    // An owner switches ink input on or off for its canvases; the owner is held weakly.
    virtual void setInkEnabled(bool /*enabled*/, std::weak_ptr<const void> /*owner*/) {}
    // Attaches the trace's input observer to a canvas item unless it has one.
    virtual void installRecognizer(QQuickItem* /*canvas*/, PencilTraceSurface /*surface*/) {}
    virtual void recordStroke(const platform::ink::Stroke& /*stroke*/, PencilTraceSurface /*surface*/,
                              std::optional<int> /*pageIndex*/, std::optional<double> /*zoom*/,
                              std::optional<double> /*renderScale*/) {}
    virtual void recordErase(PencilTraceSurface /*surface*/, std::optional<int> /*pageIndex*/, int /*count*/) {}
    virtual void logTool(const platform::ink::Tool& /*tool*/) {}
    virtual void logSettings() {}
    // Pages whose ink rendering was just updated to scale k at the view's zoom.
    virtual void logScale(int /*pages*/, double /*k*/, double /*zoom*/) {}
};

}  // namespace quillar
