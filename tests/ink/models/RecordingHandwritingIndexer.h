#pragma once
// A handwriting indexer for tests: available or not as the test says, and it records every nudge.
#include <string>
#include <vector>

#include "Quillar/ocr/HandwritingIndexer.h"

namespace quillar::test {

class RecordingHandwritingIndexer final : public HandwritingIndexer {
public:
    bool available = true;
    std::vector<std::string> nudges;  // file ids, in order

    bool isAvailable() const override { return available; }
    void noteInkChange(const std::string& fileId) override { nudges.push_back(fileId); }
};

}  // namespace quillar::test
