// Settling reading ink against the current reading layout: the placement table of the layout.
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
