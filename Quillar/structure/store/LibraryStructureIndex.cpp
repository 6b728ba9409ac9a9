#include "Quillar/structure/store/LibraryStructureIndex.h"

#include "Quillar/library/catalog/persistence/LibraryCatalogSnapshot.h"
#include "Quillar/library/index/LibraryIndex.h"

namespace quillar {

bool LibraryStructureIndex::holdsStructure(const std::string& fileId, const std::string& contentSha1,
                                           const std::vector<std::string>& blockIds) {
    return LibraryIndex::shared().holdsStructure(fileId, contentSha1, blockIds);
}

void LibraryStructureIndex::writeStructure(const std::string& fileId, const std::string& contentSha1,
                                           const DocumentAST& ast) {
    // One transaction (BEGIN IMMEDIATE, the blocks replaced, COMMIT; ROLLBACK on failure, logged under "index").
    LibraryIndex::shared().writeBlocks(fileId, LibraryCatalogSnapshot::storedDocument(fileId), contentSha1, ast);
}

}  // namespace quillar
