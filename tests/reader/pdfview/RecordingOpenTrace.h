#pragma once
// An open trace that records every step and finish it is given, enabled or not, for tests of who traces what.
#include <string>
#include <vector>

#include "Quillar/reader/ReaderOpenTrace.h"

namespace quillar::test {

class RecordingOpenTrace final : public ReaderOpenTrace {
public:
    void step(const std::string& label) override { steps.push_back(label); }
    void finish(const std::string& label) override { steps.push_back("finish " + label); }
    std::vector<std::string> steps;
};

}  // namespace quillar::test
