#pragma once
// The pencil trace: a diagnostic record of pen input. One line per notable event (ink switched on or off, the
// current tool, the pencil settings, every finished, erased or cancelled stroke, stalls of the GUI thread while ink
// is on, the ink rendering scale) goes to the trace store, counters are kept since launch, and the report section
// of the diagnostics bundle is built from them. It is the ink surfaces' PencilTraceHook, installed once at start-up;
// everything here runs on the GUI thread.
//
// Times are system uptime in seconds (the clock of input event timestamps).
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/SystemUptime.h"
#include "Quillar/foundation/interface/GestureState.h"
#include "Quillar/foundation/interface/ReorderGrabRecognizer.h"
#include "Quillar/ink/pencil/PencilTraceHook.h"
#include "Quillar/ink/pencil/PencilTraceStore.h"

namespace quillar {

class PencilStallObserver;

class PencilTrace final : public PencilTraceHook {
public:
    static constexpr double stallThreshold = 0.05;
    static constexpr std::size_t delayLimit = 200;
    // The pencil's preferred actions: a Linux stylus has no system setting for them, so they are fixed.
    static constexpr int preferredTapAction = 1;      // switchEraser
    static constexpr int preferredSqueezeAction = 5;  // showContextualPalette

    struct Stats {
        int strokes = 0;
        int pencilStrokes = 0;
        int pressureStrokes = 0;
        int tiltStrokes = 0;
        int fingerStrokes = 0;
        int otherStrokes = 0;
        std::map<std::string, int> strokesByTool;
        int cancelledStrokes = 0;
        int erasedStrokes = 0;
        int stalls = 0;
        double worstStall = 0;
        std::vector<double> touchDelays;  // oldest first, at most delayLimit
    };

    struct StrokeSummary {
        std::string tool;
        double width = 0;
        int points = 0;
        double duration = 0;
        double forceLower = 0, forceUpper = 0;
        double altitudeLower = 0, altitudeUpper = 0;
        static StrokeSummary of(const platform::ink::Stroke& stroke);
    };

    // The store defaults to the shared one and the uptime to the shared source. Without `observeMainLoop` no stall
    // observer is ever made (tests feed recordStall themselves).
    explicit PencilTrace(PencilTraceStore* store = nullptr, std::shared_ptr<SystemUptime> uptime = nullptr,
                         bool observeMainLoop = true);
    ~PencilTrace() override;

    // PencilTraceHook
    void setInkEnabled(bool enabled, std::weak_ptr<const void> owner) override;
    void installRecognizer(QQuickItem* canvas, PencilTraceSurface surface) override;
    void recordStroke(const platform::ink::Stroke& stroke, PencilTraceSurface surface, std::optional<int> pageIndex,
                      std::optional<double> zoom, std::optional<double> renderScale) override;
    void recordErase(PencilTraceSurface surface, std::optional<int> pageIndex, int count) override;
    void logTool(const platform::ink::Tool& tool) override;
    void logSettings() override;
    void logScale(int pages, double k, double zoom) override;

    // A touch came down on a traced canvas: its kind (none for a kind the trace does not know) and its event
    // timestamp (uptime seconds).
    void noteTouch(std::optional<TouchKind> kind, double timestamp);
    // The canvas's drawing gesture changed state.
    void noteDrawingState(GestureState state, PencilTraceSurface surface);
    // A stretch of the GUI thread's loop between waking and waiting again, which ended at `now`.
    void recordStall(double duration, double now);

    std::vector<std::string> reportLines() const;
    std::string settingsSummary() const;
    const Stats& stats() const { return stats_; }
    bool observesMainLoop() const;
    // Expires with the trace, so that observers it attached to canvases stop calling it once it is gone.
    std::weak_ptr<const bool> lifetime() const { return alive_; }

    static std::string milliseconds(double seconds);
    static std::string actionName(int rawValue);
    static std::string surfaceName(PencilTraceSurface surface);
    static std::string touchKindName(std::optional<TouchKind> kind);
    static std::string inkTypeName(platform::ink::InkType type);
    static std::string toolLine(const platform::ink::Tool& tool);

private:
    void log(const std::string& message);
    // Drops owners that are gone; whether one is left.
    bool pruneOwners();
    void startStallObserver();

    PencilTraceStore& store_;
    std::shared_ptr<SystemUptime> uptime_;
    bool observeMainLoop_;
    std::vector<std::weak_ptr<const void>> owners_;
    Stats stats_;
    bool touchNoted_ = false;
    std::optional<TouchKind> touchKind_;
    double touchTimestamp_ = 0;
    double touchDelay_ = 0;
    std::optional<double> strokeStart_;
    std::optional<double> lastStrokeEnd_;
    std::string lastToolLine_;
    std::string lastSettingsLine_;
    std::unique_ptr<PencilStallObserver> stallObserver_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace quillar
