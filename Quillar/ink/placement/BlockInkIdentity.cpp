#include "Quillar/ink/placement/BlockInkIdentity.h"

#include <tuple>

#include "Quillar/foundation/records/RecordFields.h"
#include "Quillar/ink/placement/BlockInkIdentityJSON.h"

namespace quillar {

constexpr auto recordFields(std::type_identity<BlockInkIdentity>) {
    using R = BlockInkIdentity;
    return std::tuple{recordField("blockID", &R::blockID),
                      recordField("fingerprint", &R::fingerprint),
                      recordField("kind", &R::kind),
                      recordField("sourcePage", &R::sourcePage),
                      recordField("prefix120", &R::prefix120),
                      recordField("previousLongBlockID", &R::previousLongBlockID),
                      recordField("nextLongBlockID", &R::nextLongBlockID),
                      recordField("previousLongFingerprint", &R::previousLongFingerprint),
                      recordField("nextLongFingerprint", &R::nextLongFingerprint)};
}

QUILLAR_RECORD_EQUALITY_AND_HASH(BlockInkIdentity)

BlockInkIdentity BlockInkIdentity::bare() const {
    return BlockInkIdentity{.blockID = blockID, .kind = kind, .sourcePage = sourcePage};
}

bool BlockInkIdentity::isBare() const { return *this == bare(); }

std::optional<BlockInkIdentity> BlockInkIdentity::merge(const std::optional<BlockInkIdentity>& a,
                                                        const std::optional<BlockInkIdentity>& b) {
    if (!a) return b;
    if (!b) return a;
    if (a->isBare() && !b->isBare() && a->blockID == b->blockID) return b;
    return a;
}

std::optional<BlockInkIdentity> BlockInkIdentity::refined(const std::optional<BlockInkIdentity>& a,
                                                          const std::optional<BlockInkIdentity>& b) {
    if (!a) return std::nullopt;
    return merge(a, b);
}

std::optional<BlockInkIdentity> BlockInkIdentity::preferringRich(const std::optional<BlockInkIdentity>& a,
                                                                 const std::optional<BlockInkIdentity>& b) {
    if (b && !b->isBare()) return b;
    return merge(a, b);
}

BlockInkIdentity BlockInkIdentity::exported() const {
    if (blockID.find('#') != std::string::npos || kind == "eq" || kind == "fig" || kind == "tbl") return bare();
    return *this;
}

OrderedJSON blockInkIdentityToJSON(const BlockInkIdentity& identity, const CodingPath& path) {
    return encodeRecordValue(identity, path);
}

BlockInkIdentity blockInkIdentityFromJSON(const JSON& json, const CodingPath& path) {
    BlockInkIdentity identity;
    decodeRecordValue(json, identity, path);
    return identity;
}

}  // namespace quillar
