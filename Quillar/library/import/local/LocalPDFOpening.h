#pragma once
// How a batch of local papers opens: the first in the reader, the next ones as further open documents, so that
// with the first they fill the eight places of the open-documents session.
#include <vector>

#include "Quillar/library/OpenPaper.h"

namespace quillar {

struct LocalPDFOpening {
    static constexpr std::size_t maximumPapersAfterFirst = 7;
    // The second to the eighth paper; none for fewer than two.
    static std::vector<OpenPaper> papersAfterFirst(const std::vector<OpenPaper>& papers);
};

}  // namespace quillar
