#pragma once
// The text and line starts of a block as an older structure estimate had it, kept by the reading-ink basis capture
// and placement so that ink written against that structure can be found in the current one.
#include <optional>
#include <string>
#include <vector>

#include "Quillar/ink/document/ShippedLine.h"

namespace quillar {

struct ShippedBlock {
    std::optional<std::string> text;
    std::vector<ShippedLine> lines;

    bool operator==(const ShippedBlock&) const = default;
};

}  // namespace quillar
