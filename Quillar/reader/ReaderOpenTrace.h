#pragma once
// The timing trace of opening a paper: labelled steps with the milliseconds since the trace began and since the
// step before, printed as "[OpenTrace]" lines. Off unless enabled; while off, or before a trace begins, a step
// records nothing, so callers trace unconditionally. Main thread only. The reader screen's host forwards the
// library's trace calls here; tests install a recording trace.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class ReaderOpenTrace {
public:
    // Where lines go (standard error unless replaced).
    using Output = std::function<void(const std::string& line)>;

    explicit ReaderOpenTrace(std::shared_ptr<Clock> clock = nullptr, Output output = nullptr);
    virtual ~ReaderOpenTrace() = default;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isRunning() const { return start_.has_value(); }

    // Starts a new trace under the label (while enabled).
    virtual void begin(const std::string& label);
    // "[OpenTrace] %6.0f ms  (+%5.0f)  label" while enabled and running.
    virtual void step(const std::string& label);
    // The step, then "[OpenTrace] ---- total %.0f ms", and the trace stops running.
    virtual void finish(const std::string& label);

    // The steps of the running or last trace, in order.
    const std::vector<std::string>& steps() const { return steps_; }

    // The application's trace (an inert one until replaced).
    static std::shared_ptr<ReaderOpenTrace> shared();
    static void setShared(std::shared_ptr<ReaderOpenTrace> trace);

private:
    double millisecondsSince(TimePoint from) const;

    std::shared_ptr<Clock> clock_;
    Output output_;
    bool enabled_ = false;
    std::optional<TimePoint> start_;
    TimePoint previous_{};
    std::vector<std::string> steps_;
};

}  // namespace quillar
