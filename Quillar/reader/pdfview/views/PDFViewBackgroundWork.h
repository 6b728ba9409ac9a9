#pragma once
// The PDF view's background loads (citation structures, embedded marks) run on queues that live until the process
// ends. The libraries they call tear themselves down in the process's exit handlers, so a load still running then
// would crash the exit: the app, and every test program, waits for the queued ones before returning from main.

namespace quillar {

void finishPDFViewBackgroundWork();

}  // namespace quillar
