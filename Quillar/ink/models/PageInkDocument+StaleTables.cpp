// Older structures of a paper for its reading ink: the kept stale tables of its content hash, the structure replay
// and the log line of each attempt, the shipped blocks of the oldest estimators, reading rows as screen blocks, and
// the uniqueness check of the texts "written" bases were recorded against.
#include <mutex>

#include "Quillar/foundation/account/AccountDataRoot.h"
#include "Quillar/foundation/text/Unicode.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/reading/ReadingInkTextWindow.h"
#include "Quillar/library/import/local/PDFFileStore.h"
#include "Quillar/pdf/glyphs/PageGlyphJoin.h"

namespace quillar {

namespace {
std::mutex& replayLock() {
    static std::mutex mutex;
    return mutex;
}
PageInkDocument::ReplayFunction& replaySlot() {
    static PageInkDocument::ReplayFunction replay;
    return replay;
}
PageInkDocument::ReplayFunction currentReplay() {
    std::lock_guard guard(replayLock());
    if (replaySlot()) return replaySlot();
    return &StaleStructureStore::replay;
}

std::filesystem::path staleFolder() { return AccountDataRoot::activeRoot() / "ast-stale"; }

// The content hash of the paper as its meta record gives it; the file store refuses unsafe ids and bounds the read.
std::optional<std::string> storedContentSha1(const std::string& fileId) {
    auto meta = PDFFileStore::storedMeta(fileId);
    if (!meta || meta->contentSha1.empty()) return std::nullopt;
    return meta->contentSha1;
}

std::vector<StaleStructureStore::Table> tablesOf(const std::string& contentSha1) {
    std::vector<StaleStructureStore::Table> tables;
    for (const auto& file : StaleStructureStore::files(contentSha1, staleFolder(), ".json.z"))
        if (auto table = StaleStructureStore::readTable(file)) tables.push_back(std::move(*table));
    return tables;
}

std::string firstGraphemes(const std::string& text, std::size_t count) {
    std::string cut;
    std::size_t taken = 0;
    for (const auto& grapheme : graphemes(text)) {
        if (taken++ == count) break;
        cut += grapheme;
    }
    return cut;
}
}  // namespace

void PageInkDocument::setReplayFunction(ReplayFunction replay) {
    std::lock_guard guard(replayLock());
    replaySlot() = std::move(replay);
}

std::vector<StaleStructureStore::Table> PageInkDocument::loadStaleTables(const std::string& fileId) {
    auto sha = storedContentSha1(fileId);
    if (!sha) return {};
    return tablesOf(*sha);
}

std::optional<PageInkDocument::ReplayLoad> PageInkDocument::replayStaleStructure(
    const std::string& fileId, const std::optional<std::filesystem::path>& pdfURL, Clock& clock) {
    if (!pdfURL) return std::nullopt;
    auto sha = storedContentSha1(fileId);
    if (!sha) return std::nullopt;
    const TimePoint started = clock.now();
    auto result = currentReplay()(*pdfURL, *sha, fileId, staleFolder(), started);
    const double seconds = std::chrono::duration<double>(clock.now() - started).count();
    ReplayLoad load;
    load.logLine = replayLogLine(result, clampedInteger(seconds * 1000));
    load.tables = tablesOf(*sha);
    return load;
}

std::optional<std::string> PageInkDocument::replayLogLine(const StaleStructureStore::ReplayResult& result,
                                                          std::int64_t milliseconds) {
    using Kind = StaleStructureStore::ReplayResult::Kind;
    const std::string ms = " ms=" + std::to_string(milliseconds);
    switch (result.kind) {
    case Kind::kept:
        return "replay kept blocks=" + std::to_string(result.blocks) + " bytes=" + std::to_string(result.bytes) +
               " wasThere=" + (result.wasThere ? "true" : "false") + ms;
    case Kind::failed:
        return "replay " + firstGraphemes("failed: " + result.text, 80) + ms;
    case Kind::noStructure:
        return "replay noStructure" + ms;
    case Kind::unreadable:
        return "replay unreadable" + ms;
    case Kind::notNeeded:
    case Kind::recorded:
        return std::nullopt;
    }
    return std::nullopt;
}

std::map<std::string, ShippedBlock> PageInkDocument::shippedBlocksFrom(
    const std::vector<StaleStructureStore::Table>& tables) {
    std::map<std::string, ShippedBlock> blocks;
    for (const auto& table : tables) {
        if (table.estimatorVersion > 11) continue;
        for (const auto& block : table.blocks) {
            if (blocks.count(block.id)) continue;
            ShippedBlock shipped;
            shipped.text = block.text;
            if (block.lineMap)
                for (const auto& line : *block.lineMap) shipped.lines.push_back({line.pageIndex, line.pdfStartIndex});
            blocks.emplace(block.id, std::move(shipped));
        }
    }
    return blocks;
}

bool PageInkDocument::shippedBlockDiffers(const std::string& blockID, const std::optional<std::string>& text,
                                          const std::vector<ShippedLine>& lines) const {
    auto it = shippedBlocks_.find(blockID);
    if (it == shippedBlocks_.end()) return false;
    const ShippedBlock& shipped = it->second;
    if (shipped.text && text && *shipped.text != *text) return true;
    if (!shipped.lines.empty() && !lines.empty()) return shipped.lines != lines;
    return false;
}

std::optional<ReadingInkBasisCapture::ScreenBlock> PageInkDocument::screenBlock(const ReadingBlock& row,
                                                                                const void* index) {
    const auto& index_ = ReadingModeIndex::installed();
    if (!index_.inkIdentity) return std::nullopt;
    auto identity = index_.inkIdentity(index, row);
    if (!identity) return std::nullopt;
    ReadingInkBasisCapture::ScreenBlock block;
    block.blockID = row.sourceBlockID;
    block.identity = std::move(*identity);
    if (index_.sourceBlockKindName) block.kind = index_.sourceBlockKindName(index, row);
    block.page = row.sourcePage;
    if (index_.firstQuadPage) block.lastPage = index_.firstQuadPage(index, row);
    if (row.isCardKind()) {
        if (index_.cardRegion) block.region = index_.cardRegion(index, row);
    } else if (index_.lineJoinText) {
        block.lineJoinText = index_.lineJoinText(index, row);
    }
    block.label = row.captionText ? row.captionText : row.text;
    return block;
}

std::map<PageInkDocument::Page, ReadingInkBasis> PageInkDocument::basesAwaitingUniqueCheck(
    const Locked& s, const std::map<Page, ReadingInkBasis>& bases) {
    std::map<Page, ReadingInkBasis> waiting;
    for (const auto& [bucket, basis] : bases) {
        if (basis.source.raw() != "written" || basis.uniqueChecked || !basis.text) continue;
        if (!s.drawingCache.count(bucket)) continue;
        waiting.emplace(bucket, basis);
    }
    return waiting;
}

std::map<PageInkDocument::Page, ReadingInkBasis> PageInkDocument::markWrittenBasesChecked(
    const std::map<Page, ReadingInkBasis>& bases, const std::vector<std::string>& documentTexts, TimePoint now) {
    std::vector<std::string> texts;
    texts.reserve(bases.size());
    for (const auto& [bucket, basis] : bases) texts.push_back(basis.text.value_or(""));
    const auto ranges = ReadingInkTextWindow::ambiguousRanges(texts, documentTexts);
    std::map<Page, ReadingInkBasis> checked;
    std::size_t i = 0;
    for (const auto& [bucket, basis] : bases) {
        ReadingInkBasis copy = basis;
        copy.ambiguous = ranges[i++];
        copy.uniqueChecked = true;
        copy.capturedAt = now;
        copy.retained.reset();
        checked.emplace(bucket, std::move(copy));
    }
    return checked;
}

void PageInkDocument::adoptSidecarBases(Locked& s, const std::vector<Page>& buckets, const InkSidecar& sidecar,
                                        std::int64_t& counter) {
    for (Page bucket : buckets) {
        auto found = sidecar.readingBases.find(InkSidecar::pageKey(bucket));
        if (found == sidecar.readingBases.end()) {
            s.readingBasisCache.erase(bucket);
            continue;
        }
        auto cached = s.readingBasisCache.find(bucket);
        if (found->second.uniqueChecked && (cached == s.readingBasisCache.end() || !cached->second.uniqueChecked))
            ++counter;
        s.readingBasisCache[bucket] = found->second;
    }
}

void PageInkDocument::readBasesFromSidecar(Locked& s, const InkSidecar& sidecar) {
    for (const auto& [key, basis] : sidecar.readingBases)
        if (auto bucket = InkSidecar::pageNumber(key)) s.readingBasisCache[*bucket] = basis;
}

}  // namespace quillar
