#include "Quillar/reader/ReaderOpenTrace.h"

#include <cstdio>
#include <mutex>

namespace quillar {

namespace {

std::mutex sharedLock;

std::shared_ptr<ReaderOpenTrace>& sharedTrace() {
    static std::shared_ptr<ReaderOpenTrace> trace = std::make_shared<ReaderOpenTrace>();
    return trace;
}

std::string format(const char* pattern, double a, double b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

ReaderOpenTrace::ReaderOpenTrace(std::shared_ptr<Clock> clock, Output output)
    : clock_(std::move(clock)), output_(std::move(output)) {
    if (!output_) output_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

double ReaderOpenTrace::millisecondsSince(TimePoint from) const {
    const TimePoint now = clock_ ? clock_->now() : Clock::shared().now();
    return std::chrono::duration<double, std::milli>(now - from).count();
}

void ReaderOpenTrace::begin(const std::string& label) {
    if (!enabled_) return;
    start_ = clock_ ? clock_->now() : Clock::shared().now();
    previous_ = *start_;
    steps_.clear();
    output_("[OpenTrace] ---- " + label);
}

void ReaderOpenTrace::step(const std::string& label) {
    if (!enabled_ || !start_) return;
    const double total = millisecondsSince(*start_);
    const double since = millisecondsSince(previous_);
    previous_ = clock_ ? clock_->now() : Clock::shared().now();
    steps_.push_back(label);
    output_(format("[OpenTrace] %6.0f ms  (+%5.0f)  ", total, since) + label);
}

void ReaderOpenTrace::finish(const std::string& label) {
    if (!enabled_ || !start_) return;
    step(label);
    output_(format("[OpenTrace] ---- total %.0f ms", millisecondsSince(*start_)));
    start_.reset();
}

std::shared_ptr<ReaderOpenTrace> ReaderOpenTrace::shared() {
    std::lock_guard guard(sharedLock);
    return sharedTrace();
}

void ReaderOpenTrace::setShared(std::shared_ptr<ReaderOpenTrace> trace) {
    std::lock_guard guard(sharedLock);
    sharedTrace() = trace ? std::move(trace) : std::make_shared<ReaderOpenTrace>();
}

}  // namespace quillar
