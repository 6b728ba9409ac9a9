#pragma once
// Where a remembered partner paper stands now, with its paper when it can be opened here.
#include <optional>

#include "Quillar/library/OpenPaper.h"

namespace quillar {

enum class PairPartnerState { ready, gone, trashed, elsewhere, notOnDevice };

struct PairPartnerLookup {
    PairPartnerState state = PairPartnerState::gone;
    std::optional<OpenPaper> paper;  // only when ready
};

}  // namespace quillar
