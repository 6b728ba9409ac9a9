#pragma once
// The build task's view of the shared library index: whether it holds a paper's structure, and the rewrite of a
// paper's blocks with its catalogue document.
#include "Quillar/structure/store/DocumentASTCache.h"

namespace quillar {

class LibraryStructureIndex final : public DocumentASTCache::StructureIndex {
public:
    bool holdsStructure(const std::string& fileId, const std::string& contentSha1,
                        const std::vector<std::string>& blockIds) override;
    void writeStructure(const std::string& fileId, const std::string& contentSha1, const DocumentAST& ast) override;
};

}  // namespace quillar
