#include "Quillar/structure/store/DocumentASTStore.h"

#include "Platform/files/AppFolders.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/files/FileError.h"
#include "Platform/files/SafePathComponent.h"
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/records/RecordJSON.h"

namespace quillar::DocumentASTStore {

namespace fs = std::filesystem;

namespace {

// A paper's structure is a few megabytes; a file far beyond that is not one of ours.
constexpr std::size_t largestEnvelopeBytes = std::size_t(1) << 30;

// The envelope file of a content hash; none when the hash cannot name a file inside the folder.
std::optional<fs::path> envelopeFile(std::string_view contentSha1, const fs::path& folder) {
    auto name = safePathComponent(contentSha1);
    if (!name) return std::nullopt;
    return folder / (*name + ".json");
}

// Plain reads only: a mapped file truncated by another writer would crash the process.
std::optional<std::string> readEnvelopeBytes(const fs::path& file) {
    try {
        return platform::readFileIfExists(file, largestEnvelopeBytes);
    } catch (const platform::FileError&) {
        return std::nullopt;
    }
}

bool hasCurrentVersions(std::optional<std::int64_t> schema, std::optional<std::int64_t> estimator,
                        std::optional<std::int64_t> normalizer) {
    return schema == currentSchemaVersion && estimator == currentEstimatorVersion &&
           normalizer == currentNormalizerVersion;
}

}  // namespace

fs::path structureFolder(const fs::path& dataRoot) { return dataRoot / "ast"; }

std::string encodeEnvelope(const Envelope& envelope) { return encodeRecordJSON(envelope); }

Envelope decodeEnvelope(std::string_view json) { return decodeRecordJSON<Envelope>(json); }

std::optional<DocumentAST> load(std::string_view contentSha1, std::string_view fileId, const fs::path& folder,
                                StaleStructureStore& stale) {
    auto file = envelopeFile(contentSha1, folder);
    if (!file || StaleStructureStore::isHeld(*file)) return std::nullopt;
    auto bytes = readEnvelopeBytes(*file);
    if (!bytes) return std::nullopt;
    try {
        Envelope envelope = decodeEnvelope(*bytes);
        if (envelope.contentSha1 == contentSha1 &&
            hasCurrentVersions(envelope.schemaVersion, envelope.estimatorVersion, envelope.normalizerVersion)) {
            envelope.ast.fileId = std::string(fileId);
            return std::move(envelope.ast);
        }
    } catch (const RecordCodingError&) {
        // Unreadable envelopes are stale like outdated ones.
    }
    stale.migrate(*file, bytes);
    return std::nullopt;
}

SaveOutcome save(const DocumentAST& ast, std::string_view contentSha1, const fs::path& folder,
                 StaleStructureStore& stale) {
    auto file = envelopeFile(contentSha1, folder);
    if (!file) return SaveOutcome::invalidName;
    if (StaleStructureStore::isHeld(*file)) return SaveOutcome::heldBack;
    std::error_code error;
    if (fs::exists(*file, error) && !isCurrentEnvelope(*file) &&
        stale.migrate(*file, std::nullopt).kind == StaleStructureStore::Outcome::Kind::failed)
        return SaveOutcome::staleKept;

    Envelope envelope{currentSchemaVersion, currentEstimatorVersion, currentNormalizerVersion,
                      std::string(contentSha1), Clock::shared().now(), ast};
    std::string bytes;
    try {
        bytes = encodeEnvelope(envelope);
    } catch (const RecordCodingError& error) {
        // Otherwise the paper would silently be analysed again at every open.
        DiagnosticsLog::appendFailure("structure", "structure could not be encoded; not saved", error.keyPath());
        return SaveOutcome::encodingFailed;
    }
    try {
        platform::createDirectories(folder);
    } catch (const platform::FileError&) {
        // The write below reports what matters.
    }
    try {
        platform::writeFileAtomically(*file, bytes);
    } catch (const platform::FileError& error) {
        DiagnosticsLog::appendFailure("structure", "structure could not be saved", error.what());
        return SaveOutcome::writeFailed;
    }
    return SaveOutcome::written;
}

bool isCurrentEnvelope(const fs::path& file) {
    auto bytes = readEnvelopeBytes(file);
    if (!bytes) return false;
    auto header = StaleStructureStore::decodeHeader(*bytes);
    return header.contentSha1 && *header.contentSha1 == file.stem().string() &&
           hasCurrentVersions(header.schemaVersion, header.estimatorVersion, header.normalizerVersion);
}

std::uint64_t folderSize(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return 0;
    std::uint64_t total = 0;
    for (const auto& entry : entries) {
        std::error_code sizeError;
        auto size = entry.file_size(sizeError);
        if (!sizeError) total += size;
    }
    return total;
}

void clearFolder(const fs::path& folder, StaleStructureStore& stale) {
    std::error_code error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    if (error) return;
    for (const fs::path& entry : entries) {
        if (entry.extension() == ".json") {
            discardEntry(entry, stale);
        } else {
            std::error_code removeError;
            fs::remove_all(entry, removeError);
        }
    }
    if (fs::is_empty(folder, error) && !error) fs::remove(folder, error);
}

void discardEntry(const fs::path& file, StaleStructureStore& stale) {
    std::error_code error;
    if (!fs::exists(file, error)) return;
    if (stale.migrate(file, std::nullopt).kind != StaleStructureStore::Outcome::Kind::failed) return;
    if (!isCurrentEnvelope(file)) return;
    fs::remove(file, error);
    StaleStructureStore::release(file);
}

}  // namespace quillar::DocumentASTStore
