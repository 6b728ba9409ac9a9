#include "Quillar/ink/placement/InkPlacementResolver.h"

#include "Quillar/foundation/records/Hasher.h"

namespace quillar {

std::size_t hashValue(const InkPlacementResolver::Key& key) {
    Hasher hasher;
    hasher.combine(std::uint64_t(key.bucket));
    hasher.combine(std::uint64_t(key.index));
    return hasher.finalize();
}

}  // namespace quillar

namespace quillar {

namespace {
InkPlacementResolver::Functions& slot() {
    static InkPlacementResolver::Functions functions;  // installed once at start-up, or by a test
    return functions;
}
}  // namespace

void InkPlacementResolver::install(Functions functions) { slot() = std::move(functions); }
const InkPlacementResolver::Functions& InkPlacementResolver::installed() { return slot(); }

namespace {
InkPlacementResolver::MakeDocument& makeDocumentSlot() {
    static InkPlacementResolver::MakeDocument make;  // installed by the placement engine, or by a test
    return make;
}
}  // namespace

void InkPlacementResolver::installMakeDocument(MakeDocument make) { makeDocumentSlot() = std::move(make); }

std::optional<InkPlacementResolver::Document> InkPlacementResolver::makeDocument(
    const std::vector<ReadingBlock>& rows, const std::shared_ptr<const void>& ast,
    const std::map<std::string, LineJoinBasis>& rowBases) {
    if (!makeDocumentSlot()) return std::nullopt;
    return makeDocumentSlot()(rows, ast, rowBases);
}

std::map<InkPlacementResolver::Key, InkPlacementResolver::Placement> InkPlacementResolver::resolve(
    const Document& document, const std::vector<Bucket>& buckets, const Lookup& lookup) {
    if (!slot().resolve) return {};
    return slot().resolve(document, buckets, lookup);
}

std::optional<platform::ink::Stroke> InkPlacementResolver::placeStroke(const Placement& placement,
                                                                       const platform::ink::Stroke& stored) {
    if (!slot().placeStroke) return std::nullopt;
    return slot().placeStroke(placement, stored);
}

std::optional<InkPlacementResolver::CardFrame> InkPlacementResolver::cardFrame(
    const std::optional<ReadingInkBasis>& basis, const CardRegion& card) {
    if (!slot().cardFrame) return std::nullopt;
    return slot().cardFrame(basis, card);
}

}  // namespace quillar
