#pragma once
// Lines for the system log (syslog(3), which the journal collects). Tests replace the sink to read them.
#include <functional>
#include <string>

namespace quillar::platform {

class SystemLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // One informational line. The text is passed as data, never as a format.
    static void write(const std::string& line);
    // Replaces where lines go; an empty sink restores syslog.
    static void setSinkForTesting(Sink sink);
};

}  // namespace quillar::platform
