#pragma once
// The structure of each analysed PDF on disk, so that a paper is analysed once and not at every launch. One JSON
// envelope per PDF content, named by the SHA-1 of the PDF's bytes ("<folder>/<sha1>.json"), so papers with the same
// bytes share it. An envelope whose versions or content stamp are not the running program's, or that cannot be
// read, goes to the stale-structure store, and the structure counts as missing. No operation reports a file-system
// error; reads and writes simply end with the results below.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/foundation/concurrency/Clock.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"
#include "Quillar/structure/model/DocumentAST.h"

namespace quillar::DocumentASTStore {

inline constexpr std::int64_t currentSchemaVersion = DocumentAST::currentSchemaVersion;
inline constexpr std::int64_t currentEstimatorVersion = 20;
inline constexpr std::int64_t currentNormalizerVersion = 1;

struct Envelope {
    std::int64_t schemaVersion = currentSchemaVersion;
    std::int64_t estimatorVersion = currentEstimatorVersion;
    std::int64_t normalizerVersion = currentNormalizerVersion;
    std::string contentSha1;  // 40 lower-case hexadecimal digits
    TimePoint savedAt;
    DocumentAST ast;
};

constexpr auto recordFields(std::type_identity<Envelope>) {
    using R = Envelope;
    return std::tuple{recordField("schemaVersion", &R::schemaVersion),
                      recordField("estimatorVersion", &R::estimatorVersion),
                      recordField("normalizerVersion", &R::normalizerVersion),
                      recordField("contentSha1", &R::contentSha1),
                      recordField("savedAt", &R::savedAt),
                      recordField("ast", &R::ast)};
}

// Compact JSON, keys in declaration order, dates in milliseconds since 1970. Throws RecordCodingError.
std::string encodeEnvelope(const Envelope& envelope);
Envelope decodeEnvelope(std::string_view json);

// What a save did, for the caller's diagnostics.
enum class SaveOutcome {
    written,
    heldBack,        // the path is held: nothing is written over it this launch
    staleKept,       // a stale file could not be handed over, so it stays and nothing is written over it
    encodingFailed,  // the AST holds NaN or an infinity and cannot be stored
    writeFailed,
    invalidName,     // the content hash cannot name a file
};

// The folder of the envelopes in an account's data root: "ast".
std::filesystem::path structureFolder(const std::filesystem::path& dataRoot);

// The stored AST for the content, with `fileId` set to the given id; none when there is no current envelope.
std::optional<DocumentAST> load(std::string_view contentSha1, std::string_view fileId,
                                const std::filesystem::path& folder,
                                StaleStructureStore& stale = StaleStructureStore::shared());

// Writes the envelope atomically (readers see the old or the new file, never a part), unless the path is held or
// a stale file there cannot be handed over first.
SaveOutcome save(const DocumentAST& ast, std::string_view contentSha1, const std::filesystem::path& folder,
                 StaleStructureStore& stale = StaleStructureStore::shared());

// Whether the file holds an envelope of this program's versions whose stamp matches its name.
bool isCurrentEnvelope(const std::filesystem::path& file);

// The sum of the sizes of the folder's entries; 0 when it cannot be listed.
std::uint64_t folderSize(const std::filesystem::path& folder);

// Empties the folder through the stale-structure store and deletes it when empty.
void clearFolder(const std::filesystem::path& folder, StaleStructureStore& stale = StaleStructureStore::shared());

// Hands one envelope to the stale-structure store; a current envelope it could not take is deleted.
void discardEntry(const std::filesystem::path& file, StaleStructureStore& stale = StaleStructureStore::shared());

}  // namespace quillar::DocumentASTStore
