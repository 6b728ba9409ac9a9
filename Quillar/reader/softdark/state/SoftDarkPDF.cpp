#include "Quillar/reader/softdark/state/SoftDarkPDF.h"

#include <cstdio>

namespace quillar {

namespace {

// The switch and the count of active withDisabled scopes, read together.
struct State {
    std::mutex lock;
    bool enabled = false;
    int disabledCount = 0;
};

State& state() {
    static State s;
    return s;
}

thread_local bool disabledHere = false;
thread_local bool forwardingHere = false;
thread_local bool bakingHere = false;

std::mutex logSinkMutex;
SoftDarkPDF::LogSink& logSink() {
    static SoftDarkPDF::LogSink sink;
    return sink;
}

}  // namespace

bool SoftDarkPDF::isEnabled() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.enabled;
}

void SoftDarkPDF::setEnabled(bool enabled) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.enabled = enabled;
}

int SoftDarkPDF::disabledCount() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.disabledCount;
}

bool SoftDarkPDF::isEnabledHere() {
    bool enabled;
    int scopes;
    {
        State& s = state();
        std::lock_guard guard(s.lock);
        enabled = s.enabled;
        scopes = s.disabledCount;
    }
    if (!enabled) return false;
    return !(scopes > 0 && disabledHere);
}

bool SoftDarkPDF::isDisabledOnCurrentThread() { return disabledHere; }
bool SoftDarkPDF::isForwardingToPDFKit() { return forwardingHere; }
bool SoftDarkPDF::isBakingPageBitmap() { return bakingHere; }

SoftDarkPDF::DisabledScope::DisabledScope() : previous_(disabledHere) {
    disabledHere = true;
    State& s = state();
    std::lock_guard guard(s.lock);
    ++s.disabledCount;
}

SoftDarkPDF::DisabledScope::~DisabledScope() {
    disabledHere = previous_;
    State& s = state();
    std::lock_guard guard(s.lock);
    --s.disabledCount;
}

SoftDarkPDF::ForwardingScope::ForwardingScope() : previous_(forwardingHere) { forwardingHere = true; }
SoftDarkPDF::ForwardingScope::~ForwardingScope() { forwardingHere = previous_; }
SoftDarkPDF::BakingScope::BakingScope() : previous_(bakingHere) { bakingHere = true; }
SoftDarkPDF::BakingScope::~BakingScope() { bakingHere = previous_; }

std::mutex& SoftDarkPDF::renderLock() {
    static std::mutex lock;
    return lock;
}

void SoftDarkPDF::log(const std::string& message) {
    LogSink sink;
    {
        std::lock_guard guard(logSinkMutex);
        sink = logSink();
    }
    const std::string line = "[softDarkScale] " + message;
    if (sink) {
        sink(line);
        return;
    }
    // One write per line, so that lines of several threads do not interleave.
    std::fprintf(stderr, "%s\n", line.c_str());
}

void SoftDarkPDF::setLogSinkForTesting(LogSink sink) {
    std::lock_guard guard(logSinkMutex);
    logSink() = std::move(sink);
}

}  // namespace quillar
