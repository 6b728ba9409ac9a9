#include "Quillar/library/import/local/LocalPDFOpening.h"

#include <algorithm>

namespace quillar {

std::vector<OpenPaper> LocalPDFOpening::papersAfterFirst(const std::vector<OpenPaper>& papers) {
    if (papers.size() < 2) return {};
    const std::size_t end = std::min(papers.size(), 1 + maximumPapersAfterFirst);
    return std::vector<OpenPaper>(papers.begin() + 1, papers.begin() + std::ptrdiff_t(end));
}

}  // namespace quillar
