#pragma once
// The comparison of the server's census with what the device holds: papers and collections, each unknown (a count
// it needs is missing), a match, or off by a positive number.
#include <optional>
#include <string>

#include "Quillar/library/catalog/records/LibraryCensus.h"
#include "Quillar/library/panels/DeviceCounts.h"

namespace quillar {

struct CensusCheck {
    enum class Kind { unknown, match, off };
    Kind kind = Kind::unknown;
    long long difference = 0;  // positive when off

    static CensusCheck unknown() { return {}; }
    static CensusCheck match() { return {Kind::match, 0}; }
    static CensusCheck off(long long n) { return {Kind::off, n}; }
    bool isOff() const { return kind == Kind::off; }
    bool operator==(const CensusCheck&) const = default;
};

struct CensusChecks {
    CensusCheck papers;
    CensusCheck collections;
    bool anyOff() const { return papers.isOff() || collections.isOff(); }
    bool operator==(const CensusChecks&) const = default;
};

// Papers: the server's top-level items less its standalone notes and less the standalone attachments that the
// device does not hold as standalone PDFs, against the device's papers. Collections: the server's collections
// (trashed ones not counted) against the device's.
CensusChecks checkCounts(const std::optional<LibraryCensus>& census, const DeviceCounts& device);

// A count as the sheet writes it: "—" when unknown, else grouped digits in the device's regional format.
std::string countText(const std::optional<long long>& count, const std::string& locale);

}  // namespace quillar
