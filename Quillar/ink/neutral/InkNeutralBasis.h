#pragma once
// The part of a reading-ink basis that travels to other devices: what a bucket's ink was written against, without
// the capture time, retained record, local row or other bookkeeping of this device. The fields mean what the
// basis fields of the same names mean (ReadingInkBasis.h).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/ink/placement/BlockInkIdentity.h"

namespace quillar {

struct InkNeutralBasis {
    std::string source;
    std::optional<std::int64_t> estimator;
    std::optional<std::string> blockID;
    std::optional<std::string> kind;
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> lastPage;
    std::optional<std::string> text;
    std::optional<std::string> textForm;
    std::optional<std::vector<std::vector<std::int64_t>>> ambiguous;
    bool uniqueChecked = false;
    std::optional<std::vector<double>> region;
    std::optional<double> rowWidth;
    std::optional<double> rowHeight;
    std::optional<double> textScale;
    std::optional<BlockInkIdentity> identity;

    // The basis to keep for one bucket, the same whichever comes first: `a` when equal; the higher-ranked source;
    // else the one whose sorted-keys encoding sorts first byte-wise (`a` when equal).
    static InkNeutralBasis preferred(const InkNeutralBasis& a, const InkNeutralBasis& b);
};

bool operator==(const InkNeutralBasis& a, const InkNeutralBasis& b);

}  // namespace quillar
