#pragma once
// Starts usage analytics and crash reporting at launch, each only while the user's sharing consent holds, and
// records the install milestones. Until a telemetry client is built in, nothing is started: the installed
// services stay inactive and nothing leaves the machine.
namespace quillar {

class QuillarObservability {
public:
    static void start();
    static bool hasStarted();
};

}  // namespace quillar
