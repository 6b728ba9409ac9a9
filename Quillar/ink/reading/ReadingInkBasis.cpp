#include "Quillar/ink/reading/ReadingInkBasis.h"

#include <cmath>
#include <limits>

namespace quillar {

namespace {

using Basis = ReadingInkBasis;

bool isTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

bool allFinite(const std::vector<double>& values) {
    for (double value : values)
        if (!std::isfinite(value)) return false;
    return true;
}

bool finiteOrAbsent(const std::optional<double>& value) { return !value || std::isfinite(*value); }

// When both sides hold unrecorded local strokes, the own-table time goes back to the earliest the other side knows:
// its own-table time, or a second before its capture.
void takeEarliestOwnTableTime(Basis& result, const Basis& other) {
    if (!isTrue(result.unrecordedLocalStrokes) || !result.ownTableCapturedAt || !isTrue(other.unrecordedLocalStrokes))
        return;
    TimePoint candidate = other.ownTableCapturedAt.value_or(other.capturedAt - std::chrono::seconds(1));
    if (candidate < *result.ownTableCapturedAt) result.ownTableCapturedAt = candidate;
}

// The local row that holds from the earliest time; a missing row never replaces one, equal times keep the result's.
void takeEarliestLocalRow(Basis& result, const Basis& other) {
    if (!other.localRow) return;
    if (!result.localRow || other.localRow->since < result.localRow->since) result.localRow = other.localRow;
}

void raiseUnrecordedFrom(Basis& result, const Basis& other) {
    if (isTrue(other.unrecordedLocalStrokes)) result.unrecordedLocalStrokes = true;
}

}  // namespace

std::int64_t ReadingInkBasis::Source::rank() const {
    if (raw_ == "stale-ast") return 6;
    if (raw_ == "written") return 5;
    if (raw_ == "span-proof") return 4;
    if (raw_ == "moved" || raw_ == "same-id") return 3;
    if (raw_ == "adopted") return 2;
    if (raw_ == "retained") return 1;
    return std::numeric_limits<std::int64_t>::max();
}

bool ReadingInkBasis::Source::isFirstHandKind() const { return raw_ == "stale-ast" || raw_ == "written"; }

bool ReadingInkBasis::isFirstHand() const { return source.isFirstHandKind() && !isTrue(replayed); }

std::optional<std::string> ReadingInkBasis::writtenText() const {
    if (!source.isFirstHandKind() || textForm == "display") return std::nullopt;
    return text;
}

bool ReadingInkBasis::hasFiniteNumbers() const {
    if (region && !allFinite(*region)) return false;
    if (!finiteOrAbsent(rowWidth) || !finiteOrAbsent(rowHeight) || !finiteOrAbsent(textScale)) return false;
    if (retained && !finiteOrAbsent(retained->anchorWidth)) return false;
    if (localRow) {
        const LocalRow& row = *localRow;
        if (!allFinite(row.region) || !finiteOrAbsent(row.padding) || !std::isfinite(row.rowWidth) ||
            !std::isfinite(row.rowHeight) || !finiteOrAbsent(row.textScale))
            return false;
    }
    return true;
}

ReadingInkBasis ReadingInkBasis::matchingContent(const std::optional<std::string>& givenSha1) const {
    if (!givenSha1) return *this;
    ReadingInkBasis fitted = *this;
    if (fitted.contentSha1 && *fitted.contentSha1 != *givenSha1) {
        fitted.region.reset();
        fitted.rowWidth.reset();
        fitted.rowHeight.reset();
        fitted.textScale.reset();
        fitted.ownTableCapturedAt.reset();
    }
    if (fitted.localRow && fitted.localRow->contentSha1 && *fitted.localRow->contentSha1 != *givenSha1)
        fitted.localRow.reset();
    return fitted;
}

bool ReadingInkBasis::sameContent(const ReadingInkBasis& a, const ReadingInkBasis& b) {
    auto content = [](ReadingInkBasis basis) {
        basis.capturedAt = {};
        basis.retained.reset();
        basis.unrecordedLocalStrokes.reset();
        basis.ownTableCapturedAt.reset();
        basis.localRow.reset();
        return basis;
    };
    return content(a) == content(b);
}

ReadingInkBasis ReadingInkBasis::merged(const ReadingInkBasis& a, const ReadingInkBasis& b) {
    bool aWins;
    if (a.source.rank() != b.source.rank())
        aWins = a.source.rank() > b.source.rank();
    else if (a.isFirstHand() != b.isFirstHand())
        aWins = a.isFirstHand();
    else
        aWins = a.capturedAt >= b.capturedAt;
    const ReadingInkBasis& loser = aWins ? b : a;

    ReadingInkBasis result = aWins ? a : b;
    if (!result.retained) result.retained = loser.retained;
    if (!result.ownTableCapturedAt && sameContent(loser, result)) result.ownTableCapturedAt = loser.ownTableCapturedAt;
    raiseUnrecordedFrom(result, loser);
    takeEarliestOwnTableTime(result, loser);
    takeEarliestLocalRow(result, loser);
    return result;
}

ReadingInkBasis ReadingInkBasis::absorbing(const std::optional<ReadingInkBasis>& existing,
                                           const ReadingInkBasis& incoming) {
    if (!existing) return incoming;
    const std::int64_t existingRank = existing->source.rank(), incomingRank = incoming.source.rank();

    if (incomingRank < existingRank ||
        (incomingRank == existingRank && isTrue(incoming.replayed) && existing->isFirstHand())) {
        ReadingInkBasis result = *existing;
        raiseUnrecordedFrom(result, incoming);
        takeEarliestOwnTableTime(result, incoming);
        takeEarliestLocalRow(result, incoming);
        return result;
    }

    if (incomingRank == existingRank && sameContent(incoming, *existing)) {
        ReadingInkBasis result = *existing;
        raiseUnrecordedFrom(result, incoming);
        if (incoming.ownTableCapturedAt && incoming.ownTableCapturedAt != result.ownTableCapturedAt) {
            bool keepOwn = isTrue(result.unrecordedLocalStrokes) && result.ownTableCapturedAt &&
                           *result.ownTableCapturedAt < *incoming.ownTableCapturedAt;
            if (!keepOwn) result.ownTableCapturedAt = incoming.ownTableCapturedAt;
        }
        takeEarliestOwnTableTime(result, incoming);
        takeEarliestLocalRow(result, incoming);
        return result;
    }

    ReadingInkBasis result = incoming;
    if (!result.retained) result.retained = existing->retained;
    raiseUnrecordedFrom(result, *existing);
    takeEarliestOwnTableTime(result, *existing);
    takeEarliestLocalRow(result, *existing);
    return result;
}

bool ReadingInkBasis::outranks(const ReadingInkBasis& offered, const std::optional<ReadingInkBasis>& current) {
    if (!current) return true;
    if (isTrue(current->unrecordedLocalStrokes)) return false;
    if (current->source.isFirstHandKind())
        return isTrue(current->replayed) && offered.source.rank() >= current->source.rank();
    return offered.source.rank() > current->source.rank();
}

}  // namespace quillar
