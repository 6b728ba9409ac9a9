#include "Quillar/citations/CitationCopier.h"

namespace quillar {

namespace {

std::shared_ptr<CitationCopier>& installed() {
    static std::shared_ptr<CitationCopier> copier = std::make_shared<CitationCopier>();
    return copier;
}

}  // namespace

std::shared_ptr<CitationCopier> CitationCopier::shared() { return installed(); }

void CitationCopier::install(std::shared_ptr<CitationCopier> copier) {
    installed() = copier ? std::move(copier) : std::make_shared<CitationCopier>();
}

}  // namespace quillar
