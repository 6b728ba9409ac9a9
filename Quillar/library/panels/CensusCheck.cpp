#include "Quillar/library/panels/CensusCheck.h"

#include <algorithm>

#include "Quillar/foundation/text/DeviceLocaleFormat.h"

namespace quillar {

namespace {

CensusCheck compare(long long expected, long long actual) {
    return expected == actual ? CensusCheck::match() : CensusCheck::off(expected > actual ? expected - actual
                                                                                          : actual - expected);
}

CensusCheck checkPapers(const LibraryCensus& census, const DeviceCounts& device) {
    if (!census.topLevelItems || !census.standaloneNotes || !census.standaloneAttachments) return {};
    const long long surplusAttachments = std::max<long long>(*census.standaloneAttachments - device.standalonePDFs, 0);
    const long long expected = *census.topLevelItems - *census.standaloneNotes - surplusAttachments;
    if (expected < 0) return device.papers == 0 ? CensusCheck::match() : CensusCheck::off(device.papers);
    return compare(expected, device.papers);
}

}  // namespace

CensusChecks checkCounts(const std::optional<LibraryCensus>& census, const DeviceCounts& device) {
    if (!census) return {};
    CensusChecks checks{.papers = checkPapers(*census, device)};
    if (census->collections) checks.collections = compare(*census->collections, device.collections);
    return checks;
}

std::string countText(const std::optional<long long>& count, const std::string& locale) {
    if (!count) return "\u2014";
    return DeviceLocaleFormat::groupedInteger(*count, locale);
}

}  // namespace quillar
