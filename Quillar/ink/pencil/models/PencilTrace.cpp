#include "Quillar/ink/pencil/models/PencilTrace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Quillar/ink/pencil/models/PencilStallObserver.h"
#include "Quillar/ink/pencil/views/PencilTraceRecognizer.h"
#include "Quillar/ink/placement/RGBAHexString.h"
#include "Quillar/ink/storage/PreferredInkDrawingPolicy.h"

namespace quillar {

namespace {

constexpr const char* enDash = "\u2013";
constexpr const char* separator = " \u00B7 ";

std::string format(const char* pattern, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

}  // namespace

PencilTrace::PencilTrace(PencilTraceStore* store, std::shared_ptr<SystemUptime> uptime, bool observeMainLoop)
    : store_(store ? *store : PencilTraceStore::shared()),
      uptime_(uptime ? std::move(uptime) : SystemUptime::sharedPointer()),
      observeMainLoop_(observeMainLoop) {}

PencilTrace::~PencilTrace() = default;

// Names -----------------------------------------------------------------------------------------------------------

std::string PencilTrace::milliseconds(double seconds) { return std::to_string(std::llround(seconds * 1000)) + "ms"; }

std::string PencilTrace::actionName(int rawValue) {
    static constexpr const char* names[] = {"ignore",           "switchEraser",          "switchPrevious",
                                            "showColorPalette", "showInkAttributes",     "showContextualPalette",
                                            "runSystemShortcut"};
    if (rawValue >= 0 && rawValue < int(std::size(names))) return names[rawValue];
    return "action" + std::to_string(rawValue);
}

std::string PencilTrace::surfaceName(PencilTraceSurface surface) {
    return surface == PencilTraceSurface::pdf ? "pdf" : "reading";
}

std::string PencilTrace::touchKindName(std::optional<TouchKind> kind) {
    if (!kind) return "unknown";
    switch (*kind) {
        case TouchKind::pencil: return "pencil";
        case TouchKind::finger: return "finger";
        case TouchKind::pointer: return "pointer";
    }
    return "unknown";
}

std::string PencilTrace::inkTypeName(platform::ink::InkType type) {
    using platform::ink::InkType;
    switch (type) {
        case InkType::pen: return "pen";
        case InkType::pencil: return "pencil";
        case InkType::marker: return "marker";
        case InkType::monoline: return "monoline";
        case InkType::fountainPen: return "fountainPen";
    }
    return std::to_string(int(type));
}

std::string PencilTrace::toolLine(const platform::ink::Tool& tool) {
    if (const auto* inking = std::get_if<platform::ink::InkingTool>(&tool))
        return "tool " + inkTypeName(inking->inkType()) + " " + format("w%.1f ", inking->width()) +
               rgbaHexString(inking->color());
    if (std::holds_alternative<platform::ink::EraserTool>(tool)) return "tool eraser";
    return "tool LassoTool";
}

PencilTrace::StrokeSummary PencilTrace::StrokeSummary::of(const platform::ink::Stroke& stroke) {
    StrokeSummary summary;
    summary.tool = inkTypeName(stroke.ink().type);
    const auto points = stroke.path().points();
    summary.points = int(points.size());
    if (points.empty()) return summary;
    summary.width = points.front().size.width;
    summary.duration = points.back().timeOffset;
    summary.forceLower = summary.forceUpper = points.front().force;
    summary.altitudeLower = summary.altitudeUpper = points.front().altitude;
    for (const auto& point : points) {
        summary.forceLower = std::min<double>(summary.forceLower, point.force);
        summary.forceUpper = std::max<double>(summary.forceUpper, point.force);
        summary.altitudeLower = std::min<double>(summary.altitudeLower, point.altitude);
        summary.altitudeUpper = std::max<double>(summary.altitudeUpper, point.altitude);
    }
    return summary;
}

// Owners and the loop -------------------------------------------------------------------------------------------------

void PencilTrace::log(const std::string& message) { store_.append(message); }

bool PencilTrace::pruneOwners() {
    std::erase_if(owners_, [](const auto& owner) { return owner.expired(); });
    return !owners_.empty();
}

void PencilTrace::setInkEnabled(bool enabled, std::weak_ptr<const void> owner) {
    const bool wasEmpty = !pruneOwners();
    const auto same = [&owner](const std::weak_ptr<const void>& other) {
        return !other.owner_before(owner) && !owner.owner_before(other);
    };
    std::erase_if(owners_, same);
    if (enabled && !owner.expired()) owners_.push_back(std::move(owner));
    if (wasEmpty && !owners_.empty()) {
        log("ink on");
        startStallObserver();
        logSettings();
    } else if (!wasEmpty && owners_.empty()) {
        log("ink off");
    }
}

void PencilTrace::startStallObserver() {
    if (stallObserver_ || !observeMainLoop_) return;
    stallObserver_ = std::make_unique<PencilStallObserver>(
        uptime_, [this](double duration, double now) { recordStall(duration, now); });
    stallObserver_->attach();
}

bool PencilTrace::observesMainLoop() const { return stallObserver_ && stallObserver_->isAttached(); }

void PencilTrace::recordStall(double duration, double now) {
    if (duration < stallThreshold) return;
    if (!pruneOwners()) return;
    stats_.stalls += 1;
    stats_.worstStall = std::max(stats_.worstStall, duration);
    std::string line = "stall " + milliseconds(duration);
    if (lastStrokeEnd_)
        line += " (" + format("%.2fs", std::max(now - duration - *lastStrokeEnd_, 0.0)) + " after a stroke)";
    log(line);
}

// Input -------------------------------------------------------------------------------------------------------------

void PencilTrace::installRecognizer(QQuickItem* canvas, PencilTraceSurface surface) {
    PencilTraceRecognizer::install(canvas, surface, *this);
}

void PencilTrace::noteTouch(std::optional<TouchKind> kind, double timestamp) {
    touchNoted_ = true;
    touchKind_ = kind;
    touchTimestamp_ = timestamp;
    touchDelay_ = std::max(uptime_->seconds() - timestamp, 0.0);
}

void PencilTrace::noteDrawingState(GestureState state, PencilTraceSurface surface) {
    const double now = uptime_->seconds();
    switch (state) {
        case GestureState::began: strokeStart_ = now; break;
        case GestureState::ended: lastStrokeEnd_ = now; break;
        case GestureState::cancelled: {
            stats_.cancelledStrokes += 1;
            const double after = strokeStart_ ? std::max(now - *strokeStart_, 0.0) : 0.0;
            log("cancel " + surfaceName(surface) + " " + (touchNoted_ ? touchKindName(touchKind_) : "?") + " after " +
                format("%.2fs", after));
            strokeStart_.reset();
            break;
        }
        default: break;
    }
}

void PencilTrace::recordStroke(const platform::ink::Stroke& stroke, PencilTraceSurface surface,
                               std::optional<int> pageIndex, std::optional<double> zoom,
                               std::optional<double> renderScale) {
    const StrokeSummary summary = StrokeSummary::of(stroke);
    stats_.strokes += 1;
    stats_.strokesByTool[summary.tool] += 1;
    const std::optional<TouchKind> kind = touchNoted_ ? touchKind_ : std::nullopt;
    if (kind == TouchKind::pencil) {
        stats_.pencilStrokes += 1;
        if (summary.forceUpper - summary.forceLower >= 0.05) stats_.pressureStrokes += 1;
        if (summary.altitudeUpper - summary.altitudeLower >= 0.05) stats_.tiltStrokes += 1;
    } else if (kind == TouchKind::finger) {
        stats_.fingerStrokes += 1;
    } else {
        stats_.otherStrokes += 1;
    }
    if (touchNoted_) {
        stats_.touchDelays.push_back(touchDelay_);
        if (stats_.touchDelays.size() > delayLimit) stats_.touchDelays.erase(stats_.touchDelays.begin());
    }

    std::string line = "stroke " + surfaceName(surface);
    if (pageIndex) line += " p" + std::to_string(*pageIndex + 1);
    line += " " + touchKindName(kind) + " " + summary.tool + " " + format("w%.1f", summary.width) + " n" +
            std::to_string(summary.points) + " " + format("%.2fs", summary.duration);
    line += " force " + format("%.2f", summary.forceLower) + enDash + format("%.2f", summary.forceUpper);
    line += " alt " + format("%.2f", summary.altitudeLower) + enDash + format("%.2f", summary.altitudeUpper);
    if (zoom) line += " " + format("zoom %.2f", *zoom);
    if (renderScale) line += " " + format("k%.1f", *renderScale);
    if (touchNoted_) {
        line += " down " + milliseconds(touchDelay_);
        if (strokeStart_) line += " start " + milliseconds(std::max(*strokeStart_ - touchTimestamp_, 0.0));
    }
    log(line);
    strokeStart_.reset();
}

void PencilTrace::recordErase(PencilTraceSurface surface, std::optional<int> pageIndex, int count) {
    if (count < 1) return;
    stats_.erasedStrokes += count;
    std::string line = "erase " + surfaceName(surface);
    if (pageIndex) line += " p" + std::to_string(*pageIndex + 1);
    log(line + " -" + std::to_string(count));
}

// Settings, tools, scale ----------------------------------------------------------------------------------------------

std::string PencilTrace::settingsSummary() const {
    const bool pencilOnly = preferredInkDrawingPolicy() == platform::ink::DrawingPolicy::pencilOnly;
    return std::string("pencilOnly=no policy=") + (pencilOnly ? "pencilOnly" : "anyInput") +
           " doubleTap=" + actionName(preferredTapAction) + " squeeze=" + actionName(preferredSqueezeAction) +
           " hoverPreview=yes";
}

void PencilTrace::logSettings() {
    const std::string line = "settings " + settingsSummary();
    if (line == lastSettingsLine_) return;
    lastSettingsLine_ = line;
    log(line);
}

void PencilTrace::logTool(const platform::ink::Tool& tool) {
    const std::string line = toolLine(tool);
    if (line == lastToolLine_) return;
    lastToolLine_ = line;
    log(line);
}

void PencilTrace::logScale(int pages, double k, double zoom) {
    if (pages <= 0) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "scale k%.1f zoom %.2f pages %d", k, zoom, pages);
    log(buf);
}

// Report ------------------------------------------------------------------------------------------------------------

std::vector<std::string> PencilTrace::reportLines() const {
    std::vector<std::string> lines;
    lines.push_back("\u2014 Apple Pencil \u2014");
    lines.push_back("settings: " + settingsSummary());
    lines.push_back("strokes since launch: " + std::to_string(stats_.strokes) + " (pencil " +
                    std::to_string(stats_.pencilStrokes) + separator + "finger " + std::to_string(stats_.fingerStrokes) +
                    separator + "other " + std::to_string(stats_.otherStrokes) + ")");
    if (stats_.pencilStrokes > 0) {
        const std::string of = " of " + std::to_string(stats_.pencilStrokes);
        lines.push_back("pencil strokes with pressure changing: " + std::to_string(stats_.pressureStrokes) + of);
        lines.push_back("pencil strokes with tilt changing: " + std::to_string(stats_.tiltStrokes) + of);
    }
    std::string tools;
    for (const auto& [name, count] : stats_.strokesByTool)
        tools += (tools.empty() ? "" : separator) + name + " " + std::to_string(count);
    lines.push_back("tools: " + (tools.empty() ? std::string("none") : tools));
    lines.push_back("strokes lost (cancelled): " + std::to_string(stats_.cancelledStrokes));
    lines.push_back("strokes erased: " + std::to_string(stats_.erasedStrokes));
    if (!stats_.touchDelays.empty()) {
        std::vector<double> sorted = stats_.touchDelays;
        std::sort(sorted.begin(), sorted.end());
        lines.push_back("touch-down delay: median " + milliseconds(sorted[sorted.size() / 2]) + separator + "worst " +
                        milliseconds(sorted.back()));
    }
    std::string stalls = "main-thread stalls with ink on (\u2265 " + milliseconds(stallThreshold) +
                         "): " + std::to_string(stats_.stalls);
    if (stats_.stalls > 0) stalls += separator + std::string("worst ") + milliseconds(stats_.worstStall);
    lines.push_back(stalls);
    for (const auto& file : {store_.previousLogURL(), store_.logURL()}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        lines.push_back(file.filename().string() + ": " +
                        (error ? std::string("none") : std::to_string(size) + " bytes (in logs/)"));
    }
    return lines;
}

}  // namespace quillar
