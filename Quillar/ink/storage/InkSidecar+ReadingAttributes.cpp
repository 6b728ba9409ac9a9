// The attributes that tie a reading bucket's ink to its text (block identity, space, anchor width, basis), kept
// beside the ink: taken back after an erase, updated with new bases, and filled in from what sync offers.
#include <cmath>

#include "Quillar/ink/storage/InkSidecar.h"

namespace quillar {

namespace {

// Drops the retained record of a bucket's basis; a basis that existed only to carry it goes with it.
void dropRetained(std::map<std::string, ReadingInkBasis>& bases, std::map<std::string, ReadingInkBasis>::iterator basis) {
    if (basis->second.source == ReadingInkBasis::Source::retained())
        bases.erase(basis);
    else
        basis->second.retained.reset();
}

}  // namespace

bool InkSidecar::TableOffer::isEmpty() const { return !identity && !space && !anchorWidth && !basis; }

std::optional<ReadingInkBasis::Retained> InkSidecar::takeRetained(std::int64_t page) {
    auto basis = readingBases.find(pageKey(page));
    if (basis == readingBases.end() || !basis->second.retained) return std::nullopt;
    auto retained = std::move(basis->second.retained);
    dropRetained(readingBases, basis);
    return retained;
}

bool InkSidecar::updateBasis(const ReadingInkBasis& incoming, std::int64_t page) {
    // A number JSON cannot hold would make every later write of this paper's manifest fail.
    if (!incoming.hasFiniteNumbers()) return false;
    const std::string key = pageKey(page);
    auto stored = readingBases.find(key);
    std::optional<ReadingInkBasis> current;
    if (stored != readingBases.end()) current = stored->second;
    ReadingInkBasis resolved = ReadingInkBasis::absorbing(current, incoming);
    if (current && *current == resolved) return false;
    readingBases[key] = std::move(resolved);
    return true;
}

bool InkSidecar::applyTableOffer(const TableOffer& offer, std::int64_t page) {
    const std::string key = pageKey(page);
    if (!pages.contains(key) || tombstones.contains(key)) return false;
    bool changed = false;

    std::optional<BlockInkIdentity> current;
    if (auto found = blockIdentities.find(key); found != blockIdentities.end()) current = found->second;
    auto merged = BlockInkIdentity::merge(current, offer.identity);
    if (merged != current) {
        if (merged)
            blockIdentities[key] = *merged;
        else
            blockIdentities.erase(key);
        changed = true;
    }

    if (blockIdentities.contains(key)) {
        auto basis = readingBases.find(key);
        if (basis != readingBases.end() && basis->second.retained) {
            dropRetained(readingBases, basis);
            changed = true;
        }
    }

    std::set<std::string> bucketIDs;
    if (auto found = strokeIDs.find(key); found != strokeIDs.end())
        for (const auto& [strokeKeyText, id] : found->second) bucketIDs.insert(id);
    if (bucketIDs == offer.strokeIDs) {
        if (offer.space && !readingSpaces.contains(key)) {
            readingSpaces[key] = std::string(rawValue(*offer.space));
            changed = true;
        }
        // A width JSON cannot hold counts as none: it would make every later manifest write fail.
        if (offer.anchorWidth && std::isfinite(*offer.anchorWidth) && !readingAnchorWidths.contains(key)) {
            readingAnchorWidths[key] = *offer.anchorWidth;
            changed = true;
        }
    }

    if (offer.basis && offer.basis->hasFiniteNumbers()) {
        std::optional<ReadingInkBasis> currentBasis;
        if (auto found = readingBases.find(key); found != readingBases.end()) currentBasis = found->second;
        if (ReadingInkBasis::outranks(*offer.basis, currentBasis)) {
            ReadingInkBasis basis = *offer.basis;
            basis.retained.reset();
            readingBases[key] = std::move(basis);
            changed = true;
        }
    }
    return changed;
}

}  // namespace quillar
