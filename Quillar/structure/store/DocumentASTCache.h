#pragma once
// The one place the system asks for a paper's structure. It keeps the structures of the three most recently stored
// papers in memory, runs at most one build per file id at a time, and owns the build task: the PDF bytes are
// hashed, a current stored envelope is taken when there is one, else the structure is built on a thread of its own
// with a crash marker in the user defaults around it; the result is saved, written to the library index, reported
// and logged. When a caller stores the result, "DocumentASTCache.didBuild" goes out on the main queue.
//
// Callers: startBuild; on `cached` use the AST; on `inFlight` wait for the task; on `started` wait for the task and
// then call store with its value (also when it is none).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Quillar/structure/model/DocumentAST.h"

namespace quillar {

class DocumentASTCache {
public:
    static constexpr const char* inProgressFileIdKey = "quillar.analysis.inProgressFileId";
    static constexpr const char* didBuildNotification = "DocumentASTCache.didBuild";
    static constexpr const char* builtSignal = "Structure.built";
    static constexpr std::size_t capacity = 3;

    enum class BuildTrigger { open, background };

    // The value of a build: the structure, or none. Any number of callers may wait for one task.
    using BuildTask = std::shared_future<std::optional<DocumentAST>>;

    struct BuildStart {
        enum class Kind { cached, inFlight, started };
        Kind kind = Kind::started;
        std::optional<DocumentAST> ast;  // cached
        BuildTask task;                  // inFlight and started
    };

    // The structure of the PDF bytes under the file id, or none.
    using BuildFunction = std::function<std::optional<DocumentAST>(const std::string& bytes, const std::string& fileId)>;

    // Where the build task keeps the library index in step with a structure.
    class StructureIndex {
    public:
        virtual ~StructureIndex() = default;
        // Whether the index holds the paper's blocks as the structure has them (same content stamp, same ids in
        // the same order).
        virtual bool holdsStructure(const std::string& fileId, const std::string& contentSha1,
                                    const std::vector<std::string>& blockIds) = 0;
        // Rewrites the paper's blocks in one transaction; a failure is logged and leaves the index as it was.
        virtual void writeStructure(const std::string& fileId, const std::string& contentSha1,
                                    const DocumentAST& ast) = 0;
    };

    // The application's cache: builds with buildASTFromPDFData and writes the shared library index.
    static DocumentASTCache& shared();

    DocumentASTCache(BuildFunction build, std::shared_ptr<StructureIndex> index);
    ~DocumentASTCache();
    DocumentASTCache(const DocumentASTCache&) = delete;
    DocumentASTCache& operator=(const DocumentASTCache&) = delete;

    // The cached structure of the file, whatever bytes it came from; does not change recency.
    std::optional<DocumentAST> cachedAST(const std::string& fileId) const;
    // `cached` only when the cached structure was built from the same bytes.
    BuildStart startBuild(std::string bytes, const std::string& fileId, BuildTrigger trigger);
    // Clears the file's in-flight entry; a present AST is cached and announced.
    void store(const std::optional<DocumentAST>& ast, const std::string& fileId);
    // For quitting: every running build is given up (its waiters get none at once; its structure is neither stored,
    // indexed nor cached, and its crash marker goes), and later builds answer none at once. Builds cannot be
    // interrupted, so one still computing ends with the process; its paper is built again next time.
    void giveUpBuilds();
    // Drops the file's cached structure; a running build goes on.
    void remove(const std::string& fileId);

    // The id left under the crash marker by a build the process did not finish; the marker goes with it.
    static std::optional<std::string> takeInterruptedAnalysisFileId();

    // The digest's bytes each as two lower-case hexadecimal digits; joined they give the 40-digit content stamp.
    static std::vector<std::string> sha1HexString(const std::vector<std::uint8_t>& digest);
    static std::string contentSha1(const std::string& bytes);

    // The diagnostics lines of a fresh build; none when nothing was dropped.
    static std::optional<std::string> overlaidTextSummary(const DocumentAST& ast);
    static std::optional<std::string> hiddenTextSummary(const DocumentAST& ast);
    // The highest page among the blocks' quads and the outline's destinations; 0 without any.
    static std::int64_t pageCount(const DocumentAST& ast);

private:
    struct State;
    std::shared_ptr<State> state_;
};

std::string_view rawValue(DocumentASTCache::BuildTrigger trigger);

}  // namespace quillar
