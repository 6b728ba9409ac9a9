#include "Quillar/structure/store/DocumentASTBuild.h"
#include "Quillar/structure/store/DocumentASTCache.h"
#include "Quillar/structure/store/LibraryStructureIndex.h"

namespace quillar {

DocumentASTCache& DocumentASTCache::shared() {
    static DocumentASTCache cache(buildASTFromPDFData, std::make_shared<LibraryStructureIndex>());
    return cache;
}

}  // namespace quillar
