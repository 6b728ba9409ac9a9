#pragma once
// How long the launch took, from the kernel's record of the process start (or, when that cannot be read, from the
// end of launching) until the root view first appeared. Plausible durations (0 to 60 s) are reported once.
#include <optional>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class LaunchTiming {
public:
    static constexpr double coldStartWindowSeconds = 60;

    // Keeps the date unless one is kept already.
    static void recordLaunchDate(TimePoint date);
    // The start of this process from /proc; none when it cannot be read.
    static std::optional<TimePoint> processStartTime();
    // The start from a /proc/<pid>/stat line (field 22, start time in clock ticks after boot), the text of
    // /proc/stat (its "btime" line, boot in seconds since 1970) and the clock ticks per second. The command field
    // may hold spaces and parentheses: fields are counted after its last ")". None when a part is missing or the
    // start is under one second since 1970.
    static std::optional<TimePoint> processStartTime(const std::string& statLine, const std::string& systemStat,
                                                     long ticksPerSecond);
    // The process start, else the kept launch date, else none.
    static std::optional<TimePoint> launchStartDate();
    // Sends the cold-start signal when 0 < now − start <= 60 s.
    static void reportLaunchDuration(TimePoint now);

    static void resetForTesting();
    // Replaces the reading of /proc (tests); null puts back the real one.
    static void setProcessStartReaderForTesting(std::optional<TimePoint> (*reader)());
};

}  // namespace quillar
