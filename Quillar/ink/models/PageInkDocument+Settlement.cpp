// Settling reading ink against the current reading layout: the placement table of the layout.
#include "Quillar/foundation/diagnostics/DiagnosticsLog.h"
#include "Quillar/foundation/preferences/Preferences.h"
#include "Quillar/ink/document/StaleOldPDFLines.h"
#include "Quillar/ink/models/PageInkDocument.h"
#include "Quillar/ink/reading/ReadingInkGeometry.h"

namespace quillar {

namespace {

// The rows of one placement-document build, gathered a slice at a time on the main thread.
struct RowGathering {
    std::vector<ReadingBlock> blocks;
    std::size_t next = 0;
    std::map<std::string, LineJoinBasis> rowBases;
};

}  // namespace

void PageInkDocument::settledPlacementTable(std::vector<ReadingBlock> blocks, ReadingModeIndex::Prepared index,
                                            TableCompletion done) {
    auto answer = [done = std::move(done)](std::shared_ptr<const ReadingInkPlacementTable> table) {
        if (done) done(std::move(table));
    };
    const std::string fileId = fileId_;
    if (!index.documentSignature) return answer(nullptr);
    const ReadingModeIndex::DocumentSignature signature = *index.documentSignature;
    const std::uint64_t generation = index.prepareGeneration ? index.prepareGeneration() : 0;

    if (placementDocument_ && placementDocument_->rows == signature && placementDocument_->fileId == fileId) {
        return refreshPlacementTable(placementDocument_->document, signature, fileId, placementDocument_->texts,
                                     std::move(answer));
    }

    auto gathering = std::make_shared<RowGathering>();
    gathering->blocks = std::move(blocks);
    auto build = [this, index, signature, generation, fileId, gathering, answer] {
        hop<std::optional<InkPlacementResolver::Document>>(
            [gathering, ast = index.ast] {
                return InkPlacementResolver::makeDocument(gathering->blocks, ast, gathering->rowBases);
            },
            [this, index, signature, generation, fileId, answer](
                Outcome<std::optional<InkPlacementResolver::Document>> built) {
                const bool sameLayout = !index.prepareGeneration || index.prepareGeneration() == generation;
                if (!sameLayout || fileId_ != fileId || !built.value || !*built.value) return answer(nullptr);
                auto document = std::make_shared<const InkPlacementResolver::Document>(std::move(**built.value));
                placementDocument_ = PlacementDocument{document, signature, fileId, index.documentTexts};
                refreshPlacementTable(document, signature, fileId, index.documentTexts, answer);
            });
    };
    // Card rows have no line-join basis of their own; a later row with the same id replaces an earlier one.
    auto gatherSlice = std::make_shared<std::function<void()>>();
    *gatherSlice = [self = QPointer<PageInkDocument>(this), index, gathering, build, weakSlice = std::weak_ptr(gatherSlice)] {
        if (!self) return;
        const auto& accessors = ReadingModeIndex::installed();
        const std::size_t end = std::min(gathering->blocks.size(), gathering->next + rowsPerYield);
        for (; gathering->next < end; ++gathering->next) {
            const ReadingBlock& row = gathering->blocks[gathering->next];
            if (row.isCardKind() || !accessors.lineJoinBasis) continue;
            if (auto basis = accessors.lineJoinBasis(index.index, row))
                gathering->rowBases.insert_or_assign(row.id, std::move(*basis));
        }
        if (gathering->next < gathering->blocks.size()) {
            // The rest waits behind whatever else the main thread has to do.
            if (auto slice = weakSlice.lock()) MainQueue::shared().post([slice] { (*slice)(); });
            return;
        }
        build();
    };
    (*gatherSlice)();
}

void PageInkDocument::checkPlacementSignature(const std::optional<ReadingModeIndex::DocumentSignature>& signature) {
    if (variant_ != Variant::reading || !signature) return;
    std::optional<ReadingModeIndex::DocumentSignature> known;
    if (placementDocument_)
        known = placementDocument_->rows;
    else
        known = caches_->withLock([](const Locked& s) {
            return s.placementTable ? s.placementTable->rowsKey : std::nullopt;
        });
    if (known && *known != *signature) resetPlacement(true, false);
}

bool PageInkDocument::applyPlacementPreference() {
    const bool enabled = Preferences::readingInkPlacementEnabled();
    const bool changed = caches_->withLock([&](Locked& s) {
        const bool was = s.drawsNativeByNumber;
        s.drawsNativeByNumber = !enabled;
        return was != s.drawsNativeByNumber;
    });
    if (changed) advancePlacementRevision();
    return enabled;
}

ReadingInkSettlement PageInkDocument::settleNatively(const ReadingModeIndex::Prepared& index) {
    resetPlacement(false, false);
    const auto buckets = caches_->withLock([](const Locked& s) {
        std::vector<Page> inked;
        for (const auto& [bucket, drawing] : s.drawingCache) inked.push_back(bucket);
        return inked;
    });
    const auto& accessors = ReadingModeIndex::installed();
    ReadingInkSettlement settlement;
    settlement.placementEnabled = false;
    settlement.buckets = std::int64_t(buckets.size());
    for (Page bucket : buckets) {
        const auto strokes = std::int64_t(caches_->withLock([&](const Locked& s) {
            auto found = s.drawingCache.find(bucket);
            return found == s.drawingCache.end() ? std::size_t(0) : found->second.strokes().size();
        }));
        const ReadingBlock* row = nullptr;
        if (auto id = index.blocksByInkBucket.find(bucket); id != index.blocksByInkBucket.end())
            if (auto found = index.readingBlocks.find(id->second); found != index.readingBlocks.end()) row = &found->second;
        if (!row) {
            settlement.unplacedStrokes += strokes;
            continue;
        }
        std::optional<std::string> lineJoinText;
        if (!row->isCardKind() && accessors.lineJoinText) lineJoinText = accessors.lineJoinText(index.index, *row);
        std::optional<InkPlacementResolver::CardRegion> card;
        const char* kindCode = row->kind == ReadingBlockKind::displayEquation ? "eq"
                               : row->kind == ReadingBlockKind::figure       ? "fig"
                               : row->kind == ReadingBlockKind::table        ? "tbl"
                                                                             : nullptr;
        if (kindCode) {
            card = InkPlacementResolver::CardRegion{kindCode, std::nullopt, std::nullopt};
            if (accessors.cardRegion) card->region = accessors.cardRegion(index.index, *row);
            // Only equations kept a region of before, and it matters only where it differs from today's.
            if (row->kind == ReadingBlockKind::displayEquation) {
                if (auto old = index.legacyCardRegions.find(row->sourceBlockID);
                    old != index.legacyCardRegions.end() && card->region != old->second)
                    card->oldRegion = old->second;
            }
        }
        const bool native =
            caches_->withLock([&](const Locked& s) { return drawsBucketNatively(s, bucket, lineJoinText, card); });
        (native ? settlement.drawnStrokes : settlement.unplacedStrokes) += strokes;
    }
    return settlement;
}

namespace {

using Tables = std::vector<StaleStructureStore::Table>;

bool hasTableBefore12(const Tables& tables) {
    return std::any_of(tables.begin(), tables.end(), [](const auto& t) { return t.estimatorVersion < 12; });
}

// One capture's values between its hops.
struct CaptureRun {
    std::string fileId;
    std::optional<std::filesystem::path> pdfURL;
    ReadingModeIndex::Prepared index;
    bool tablesGiven = false;
    Tables tables;
    InkSidecar loaded;
    ReadingInkBasisCapture::Input input;
};

}  // namespace

void PageInkDocument::captureReadingBases(ReadingModeIndex::Prepared index, std::optional<Tables> staleTables,
                                          std::function<void(std::int64_t)> done) {
    auto answer = std::make_shared<std::function<void(std::int64_t)>>([done = std::move(done)](std::int64_t n) {
        if (done) done(n);
    });
    auto run = std::make_shared<CaptureRun>();
    run->fileId = fileId_;
    run->pdfURL = pdfURL_;
    run->index = std::move(index);
    run->tablesGiven = staleTables.has_value();

    // Steps after the tables are known, each going on only while the document shows the same paper.
    auto capture = [this, run, answer] {
        hop<std::pair<std::map<Page, ReadingInkBasis>, std::map<Page, std::vector<InkPlacementResolver::PDFLine>>>>(
            [run] {
                auto bases = ReadingInkBasisCapture::capture(run->input).bases;
                auto lines = StaleOldPDFLines::staleOldPDFLines(run->input.buckets, bases, run->input.staleTables);
                return std::pair{std::move(bases), std::move(lines)};
            },
            [this, run, answer](auto captured) {
                if (fileId_ != run->fileId || !captured.value) return (*answer)(0);
                placementOldLines_ = std::move(captured.value->second);
                auto bases = std::make_shared<const std::map<Page, ReadingInkBasis>>(std::move(captured.value->first));
                if (bases->empty()) return (*answer)(0);
                hop<std::optional<InkSidecar>>(
                    [store = store_, run, bases] { return store->storeReadingBases(*bases, run->fileId, run->pdfURL); },
                    [this, run, bases, answer](Outcome<std::optional<InkSidecar>> stored) {
                        if (!stored.value) {
                            setLastPersistError(stored.error);
                            return (*answer)(0);
                        }
                        if (!*stored.value) return (*answer)(0);
                        const InkSidecar& written = **stored.value;
                        std::int64_t changed = 0;
                        for (const auto& [bucket, basis] : *bases) {
                            const std::string key = InkSidecar::pageKey(bucket);
                            auto now = written.readingBases.find(key);
                            auto before = run->loaded.readingBases.find(key);
                            const bool nowHas = now != written.readingBases.end();
                            const bool beforeHas = before != run->loaded.readingBases.end();
                            changed += nowHas != beforeHas || (nowHas && !(now->second == before->second));
                        }
                        if (fileId_ == run->fileId)
                            caches_->withLock([&](Locked& s) { readBasesFromSidecar(s, written); });
                        (*answer)(changed);
                    });
            });
    };

    auto withTables = [this, run, answer, capture] {
        shippedBlocks_ = shippedBlocksFrom(run->tables);
        hop<InkSidecar>(
            [store = store_, run] { return store->load(run->fileId, run->pdfURL); },
            [this, run, answer, capture](Outcome<InkSidecar> loaded) {
                if (!loaded.value || fileId_ != run->fileId) return (*answer)(0);
                run->loaded = std::move(*loaded.value);
                const InkSidecar& sidecar = run->loaded;
                std::set<Page> reanchored;
                for (const auto& entry : sidecar.history)
                    if (entry.action == InkHistoryAction::reanchored) reanchored.insert(entry.pageIndex);
                auto& input = run->input;
                for (const auto& [key, page] : sidecar.pages) {
                    if (sidecar.tombstones.contains(key)) continue;
                    const auto bucket = InkSidecar::pageNumber(key);
                    if (!bucket) continue;
                    ReadingInkBasisCapture::Bucket record{.bucket = *bucket};
                    if (auto it = sidecar.blockIdentities.find(key); it != sidecar.blockIdentities.end())
                        record.identity = it->second;
                    if (auto it = sidecar.readingBases.find(key); it != sidecar.readingBases.end()) record.basis = it->second;
                    record.wasReanchored = reanchored.contains(*bucket);
                    const Page screenKey = record.identity ? readingInkBucketNumber(record.identity->blockID) : *bucket;
                    input.buckets.push_back(std::move(record));
                    if (input.screen.contains(screenKey)) continue;
                    auto id = run->index.blocksByInkBucket.find(screenKey);
                    if (id == run->index.blocksByInkBucket.end()) continue;
                    auto row = run->index.readingBlocks.find(id->second);
                    if (row == run->index.readingBlocks.end()) continue;
                    if (auto block = screenBlock(row->second, run->index.index)) input.screen.emplace(screenKey, *block);
                }
                if (input.buckets.empty()) return (*answer)(0);

                auto finishInput = [this, run, capture] {
                    auto& input = run->input;
                    const bool uncheckedWritten = std::any_of(input.buckets.begin(), input.buckets.end(), [](const auto& b) {
                        return b.basis && b.basis->source.raw() == "written" && !b.basis->uniqueChecked;
                    });
                    if (uncheckedWritten) input.documentTexts = run->index.documentTexts;
                    input.estimator = captureEstimator;
                    input.staleTables = run->tables;
                    // The capture rounds its own bases down to whole seconds; a written basis it checks keeps
                    // the fraction.
                    input.now = now();
                    capture();
                };
                std::vector<std::optional<std::string>> sources;
                for (const auto& b : input.buckets)
                    sources.push_back(b.basis ? std::optional(b.basis->source.raw()) : std::nullopt);
                if (run->tablesGiven || hasTableBefore12(run->tables) || !StaleStructureStore::lacksWrittenBasis(sources))
                    return finishInput();
                hop<std::optional<ReplayLoad>>(
                    [run, clock = clock_] {
                        return replayStaleStructure(run->fileId, run->pdfURL, clock ? *clock : Clock::shared());
                    },
                    [this, run, answer, finishInput](Outcome<std::optional<ReplayLoad>> replayed) {
                        if (fileId_ != run->fileId) return (*answer)(0);
                        if (replayed.value && *replayed.value) {
                            auto& load = **replayed.value;
                            if (load.logLine) DiagnosticsLog::append("ink", *load.logLine);
                            shippedBlocks_ = shippedBlocksFrom(load.tables);
                            run->tables = std::move(load.tables);
                        }
                        finishInput();
                    });
            });
    };

    if (staleTables) {
        run->tables = std::move(*staleTables);
        return withTables();
    }
    hop<Tables>([fileId = run->fileId] { return loadStaleTables(fileId); },
                [this, run, answer, withTables](Outcome<Tables> tables) {
                    if (fileId_ != run->fileId) return (*answer)(0);
                    run->tables = tables.value.value_or(Tables{});
                    withTables();
                });
}

void PageInkDocument::settleReadingInk(std::vector<ReadingBlock> blocks, ReadingModeIndex::Prepared index,
                                       std::optional<std::vector<StaleStructureStore::Table>> staleTables,
                                       std::function<void(ReadingInkSettlement)> done) {
    auto answer = [done = std::move(done)](ReadingInkSettlement settlement) {
        if (done) done(std::move(settlement));
    };
    if (variant_ != Variant::reading || blocks.empty()) return answer({});
    const std::string fileId = fileId_;
    checkPlacementSignature(index.documentSignature);
    auto rows = std::make_shared<const std::vector<ReadingBlock>>(std::move(blocks));
    carryLegacyReadingInk(
        *rows, index,
        [this, self = QPointer<PageInkDocument>(this), fileId, rows, index, staleTables = std::move(staleTables),
         answer](LegacyCarry carry) mutable {
            ReadingInkSettlement settlement;
            settlement.migratedPages = carry.migratedPages;
            settlement.orphanPages = carry.orphanPages;
            if (!self || fileId_ != fileId) return answer(settlement);
            if (!applyPlacementPreference()) {
                ReadingInkSettlement native = settleNatively(index);
                native.migratedPages = settlement.migratedPages;
                native.orphanPages = settlement.orphanPages;
                return answer(native);
            }
            captureReadingBases(index, std::move(staleTables),
                                [this, self, fileId, rows, index, settlement, answer](std::int64_t captured) mutable {
                                    settlement.capturedBases = captured;
                                    if (!self || fileId_ != fileId) return answer(settlement);
                                    settledPlacementTable(*rows, index, [settlement, answer](auto table) mutable {
                                        if (table) settlement.takeCounts(*table);
                                        answer(settlement);
                                    });
                                });
        });
}

void PageInkDocument::carryLegacyReadingInk(const std::vector<ReadingBlock>& blocks,
                                            const ReadingModeIndex::Prepared& index,
                                            std::function<void(LegacyCarry)> done) {
    auto answer = [done = std::move(done)](LegacyCarry carry) {
        if (done) done(carry);
    };
    if (variant_ != Variant::reading) return answer({});
    const std::string fileId = fileId_;
    const auto pdfURL = pdfURL_;
    // The plan is made on the main thread, where the index accessors may be asked; the store only reads it.
    std::map<std::int64_t, const ReadingBlock*> rowsByLegacyBucket;
    for (const ReadingBlock& row : blocks) rowsByLegacyBucket.emplace(readingInkBucketNumber(rowContentKey(row)), &row);
    auto plan = std::make_shared<std::map<std::int64_t, InkStore::LegacyTarget>>();
    const auto& accessors = ReadingModeIndex::installed();
    for (const auto& [legacyBucket, row] : rowsByLegacyBucket) {
        std::optional<BlockInkIdentity> identity;
        if (accessors.inkIdentity) identity = accessors.inkIdentity(index.index, *row);
        plan->emplace(legacyBucket, InkStore::LegacyTarget{readingInkBucketNumber(row->sourceBlockID), identity});
    }

    struct Outcome {
        LegacyCarry carry;
        std::optional<std::string> failure;
    };
    hop<Outcome>(
        [store = store_, fileId, pdfURL, plan] {
            Outcome outcome;
            std::vector<InkStore::LegacyReadingPage> pages;
            try {
                InkStore legacy(Variant::readingLegacy2);
                pages = store->legacyReadingPages(fileId, pdfURL, legacy);
            } catch (const std::exception&) {
                return outcome;  // the older ink cannot be read: nothing to carry this time
            }
            if (pages.empty()) return outcome;
            std::int64_t planned = 0;
            for (const auto& page : pages) planned += plan->contains(page.legacyBucket);
            try {
                store->migrateLegacyReadingPages(pages, fileId, pdfURL,
                                                 [plan](std::int64_t legacyBucket) -> std::optional<InkStore::LegacyTarget> {
                                                     if (auto found = plan->find(legacyBucket); found != plan->end())
                                                         return found->second;
                                                     return std::nullopt;
                                                 });
                outcome.carry = {std::int64_t(pages.size()), std::int64_t(pages.size()) - planned};
            } catch (const std::exception& error) {
                outcome.failure = error.what();
            }
            return outcome;
        },
        [this, fileId, answer](PageInkDocument::Outcome<Outcome> result) {
            const Outcome outcome = result.value.value_or(Outcome{});
            if (outcome.failure) setLastPersistError(outcome.failure);
            if (fileId_ != fileId || outcome.carry.migratedPages == 0) return answer(outcome.carry);
            reload([answer, carry = outcome.carry] { answer(carry); });
        });
}

}  // namespace quillar
