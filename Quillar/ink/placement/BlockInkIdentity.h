#pragma once
// How the text block behind a reading-mode ink bucket is found again after the paper's structure was rebuilt, here or
// on another device: the block's stable id, its fingerprint, kind, page and normalised opening, and the nearest long
// blocks around it. Stored per bucket in reading-ink sidecars, inside reading-ink bases and in neutral ink documents;
// its JSON (BlockInkIdentityJSON.h) travels between devices and must not change.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quillar {

struct BlockInkIdentity {
    std::string blockID;                       // stable id of the document block behind the reading row
    std::optional<std::uint64_t> fingerprint;  // blockFingerprint of that block (or of its caption block)
    std::string kind;                          // row kind key: "p", "eq", "fig", "tbl", "ref", "tr", "h<level>"
    std::int64_t sourcePage = 0;               // the reading row's source page
    std::string prefix120;                     // first 120 characters of the block's normalised text
    std::optional<std::string> previousLongBlockID;
    std::optional<std::string> nextLongBlockID;
    std::optional<std::uint64_t> previousLongFingerprint;
    std::optional<std::uint64_t> nextLongFingerprint;

    // Block id, kind and page only: it names the block but gives nothing to find it again by text or neighbours.
    BlockInkIdentity bare() const;
    bool isBare() const;

    // The one present when only one is; when both are, `b` only when `a` is bare, `b` is not and both name the same
    // block, else `a`.
    static std::optional<BlockInkIdentity> merge(const std::optional<BlockInkIdentity>& a,
                                                 const std::optional<BlockInkIdentity>& b);
    // As merge, but never gives an identity where `a` has none.
    static std::optional<BlockInkIdentity> refined(const std::optional<BlockInkIdentity>& a,
                                                   const std::optional<BlockInkIdentity>& b);
    // `b` when it is present and not bare, else merge(a, b).
    static std::optional<BlockInkIdentity> preferringRich(const std::optional<BlockInkIdentity>& a,
                                                          const std::optional<BlockInkIdentity>& b);
    // The form written into neutral ink documents: bare for a block id with an occurrence number ("#") and for
    // equations, figures and tables, whose text does not find them again; otherwise unchanged.
    BlockInkIdentity exported() const;
};

// Over all nine fields; an absent optional equals only an absent one. Texts compare as the record texts do.
bool operator==(const BlockInkIdentity& a, const BlockInkIdentity& b);
std::size_t hashValue(const BlockInkIdentity& identity);

}  // namespace quillar

template <>
struct std::hash<quillar::BlockInkIdentity> {
    std::size_t operator()(const quillar::BlockInkIdentity& identity) const { return quillar::hashValue(identity); }
};
