// Runs structure version 11 once more on a paper whose reading-mode ink was written against it, so that the ink can
// be re-anchored: the structure is reduced and kept like a migrated envelope, and each attempt leaves a record that
// stops this application version from trying the same paper again.
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <exception>

#include "Platform/crypto/Digest.h"
#include "Platform/files/AtomicFile.h"
#include "Platform/pdf/PDFDocument.h"
#include "Quillar/foundation/records/ISO8601DateCoding.h"
#include "Quillar/foundation/records/RecordJSON.h"
#include "Quillar/structure/legacy/ShippedStructure11/DocumentASTStore.h"
#include "Quillar/structure/legacy/ShippedStructure11/EstimatorDriver.h"
#include "Quillar/structure/legacy/ShippedStructure11/figures/FigureCompletion.h"
#include "Quillar/structure/legacy/StaleStructureStore.h"

namespace quillar {

namespace fs = std::filesystem;
using ReplayRecord = StaleStructureStore::ReplayRecord;
using ReplayResult = StaleStructureStore::ReplayResult;

constexpr auto recordFields(std::type_identity<ReplayRecord>) {
    using R = ReplayRecord;
    return std::tuple{recordField<ISO8601DateCoding>("attemptedAt", &R::attemptedAt),
                      recordField("appVersion", &R::appVersion),
                      recordField("runtime", &R::runtime),
                      recordField("estimatorVersion", &R::estimatorVersion),
                      recordField("outcome", &R::outcome),
                      recordField("blocks", &R::blocks),
                      recordField("tableFile", &R::tableFile)};
}

namespace {

constexpr std::int64_t kReplayedEstimatorVersion = 11;
constexpr std::int64_t kFirstCurrentEstimatorVersion = 12;
constexpr std::size_t kLargestRecordBytes = 64 * 1024;

// The SHA-1 names files, so it must be one: 40 hexadecimal digits, either case.
bool isContentSha1(const std::string& text) {
    return text.size() == 40 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

fs::path recordPath(const std::string& contentSha1, const fs::path& staleFolder) {
    return staleFolder / (contentSha1 + ".replay.json");
}

bool hasTableBeforeCurrentEstimator(const std::string& contentSha1, const fs::path& staleFolder) {
    for (const fs::path& file : StaleStructureStore::files(contentSha1, staleFolder, ".json.z")) {
        auto table = StaleStructureStore::readTable(file);
        if (table && table->estimatorVersion < kFirstCurrentEstimatorVersion) return true;
    }
    return false;
}

// The version-11 envelope of the PDF, encoded; none when the PDF does not open or gives no structure.
std::optional<std::string> replayedEnvelope(const std::string& bytes, const std::string& contentSha1,
                                            const std::string& fileId, TimePoint now) {
    try {
        const auto document = platform::PDFDocument::fromBytes(bytes);
        auto ast = ShippedStructure11::DocumentStructureEstimator::estimate(document, fileId);
        if (!ast) return std::nullopt;
        auto regions = ShippedStructure11::DocumentStructureEstimator::figureRegions(
            *ast, bytes, static_cast<std::int64_t>(document.pageCount()));
        auto figures = ShippedStructure11::DocumentStructureEstimator::figureBlocks(*ast, regions.captioned);
        ast->blocks.insert(ast->blocks.end(), figures.begin(), figures.end());
        ast->blocks.insert(ast->blocks.end(), regions.uncaptionedBlocks.begin(), regions.uncaptionedBlocks.end());
        ShippedStructure11::DocumentASTStore::Envelope envelope;
        envelope.schemaVersion = 4;
        envelope.estimatorVersion = kReplayedEstimatorVersion;
        envelope.normalizerVersion = 1;
        envelope.contentSha1 = contentSha1;
        envelope.savedAt = now;
        envelope.ast = std::move(*ast);
        return ShippedStructure11::DocumentASTStore::encode(envelope);
    } catch (const std::exception&) {
        // Not a PDF, a structure that cannot be built, or a real that cannot be encoded.
        return std::nullopt;
    }
}

ReplayResult keepReplayedStructure(const std::string& envelope, const std::string& contentSha1,
                                   const fs::path& staleFolder, TimePoint now, ReplayRecord& record) {
    try {
        StaleStructureStore::Table table = StaleStructureStore::reduce(envelope, contentSha1, now);
        table.origin = "replay";
        StaleStructureStore::Kept kept = StaleStructureStore::keep(table, staleFolder);
        auto blocks = static_cast<std::int64_t>(table.blocks.size());
        record.blocks = blocks;
        record.tableFile = kept.url.filename().string();
        return ReplayResult::kept(blocks, kept.bytes, kept.wasThere);
    } catch (const std::exception& error) {
        return ReplayResult::failed(error.what());
    }
}

ReplayResult attemptReplay(const fs::path& pdfFile, const std::string& contentSha1, const std::string& fileId,
                           const fs::path& staleFolder, TimePoint now, ReplayRecord& record) {
    std::string bytes;
    try {
        bytes = platform::readFile(pdfFile);
    } catch (const std::exception&) {
        return ReplayResult::of(ReplayResult::Kind::unreadable);
    }
    platform::SHA1Digest digest = platform::sha1(bytes);
    if (platform::lowercaseHex(digest.data(), digest.size()) != lowercased(contentSha1))
        return ReplayResult::of(ReplayResult::Kind::unreadable);
    auto envelope = replayedEnvelope(bytes, contentSha1, fileId, now);
    if (!envelope) return ReplayResult::of(ReplayResult::Kind::noStructure);
    return keepReplayedStructure(*envelope, contentSha1, staleFolder, now, record);
}

}  // namespace

ReplayResult ReplayResult::kept(std::int64_t blocks, std::int64_t bytes, bool wasThere) {
    return {Kind::kept, blocks, bytes, wasThere, {}};
}

ReplayResult ReplayResult::failed(std::string error) { return {Kind::failed, 0, 0, false, std::move(error)}; }

ReplayResult ReplayResult::recorded(std::string outcome) { return {Kind::recorded, 0, 0, false, std::move(outcome)}; }

std::string ReplayResult::outcome() const {
    switch (kind) {
    case Kind::kept: return "kept";
    case Kind::failed: return "failed: " + text;
    case Kind::noStructure: return "noStructure";
    case Kind::unreadable: return "unreadable";
    case Kind::notNeeded:
    case Kind::recorded: return {};
    }
    return {};
}

std::string StaleStructureStore::runtimeString() {
    struct utsname name {};
    if (uname(&name) != 0) return {};
    return std::string(name.sysname) + " " + name.release;
}

std::optional<ReplayRecord> StaleStructureStore::readReplayRecord(const std::string& contentSha1,
                                                                  const fs::path& staleFolder) {
    if (!isContentSha1(contentSha1)) return std::nullopt;
    try {
        auto bytes = platform::readFileIfExists(recordPath(contentSha1, staleFolder), kLargestRecordBytes);
        if (!bytes) return std::nullopt;
        return decodeRecordJSON<ReplayRecord>(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void StaleStructureStore::recordReplay(const ReplayResult& result, ReplayRecord record, const std::string& contentSha1,
                                       const fs::path& staleFolder) {
    if (!isContentSha1(contentSha1)) return;
    record.outcome = result.outcome();
    try {
        ensureFolder(staleFolder);
        JSON sorted = encodeRecordValue(record, CodingPath());  // std::map objects: keys in sorted order
        platform::writeFileAtomically(recordPath(contentSha1, staleFolder), sorted.dump());
    } catch (const std::exception&) {
        // Left unwritten: the next call tries the paper again.
    }
}

ReplayResult StaleStructureStore::replay(const fs::path& pdfFile, const std::string& contentSha1,
                                         const std::string& fileId, const fs::path& staleFolder, TimePoint now) {
    if (!isContentSha1(contentSha1)) return ReplayResult::of(ReplayResult::Kind::unreadable);
    if (hasTableBeforeCurrentEstimator(contentSha1, staleFolder)) return ReplayResult::of(ReplayResult::Kind::notNeeded);
    const std::string appVersion = appVersionString();
    if (auto earlier = readReplayRecord(contentSha1, staleFolder); earlier && earlier->appVersion == appVersion)
        return ReplayResult::recorded(earlier->outcome);

    ReplayRecord record;
    record.attemptedAt = now;
    record.appVersion = appVersion;
    record.runtime = runtimeString();
    record.estimatorVersion = kReplayedEstimatorVersion;
    ReplayResult result = attemptReplay(pdfFile, contentSha1, fileId, staleFolder, now, record);
    recordReplay(result, std::move(record), contentSha1, staleFolder);
    return result;
}

bool StaleStructureStore::lacksWrittenBasis(const std::vector<std::optional<std::string>>& bucketBasisSources) {
    return std::any_of(bucketBasisSources.begin(), bucketBasisSources.end(),
                       [](const std::optional<std::string>& source) { return source != "written"; });
}

}  // namespace quillar
