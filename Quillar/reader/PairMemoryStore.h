#pragma once
// The remembered pairs of the active account: each paper's memory of the partner it was last read beside, and the
// lookup of that partner in the library. Until pairs are recorded the shared store remembers nothing; tests
// install their own.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/reader/PairMemory.h"
#include "Quillar/reader/PairPartnerLookup.h"

namespace quillar {

class LibraryModel;

class PairMemoryStore {
public:
    // Why a paper opens without its partner.
    enum class SkipReason {
        sessionKnowsPaper, opensBeside, noMemory, noPartner, notTwoPanes, partnerGone, partnerTrashed,
        partnerElsewhere, partnerNotOnDevice, compactWidth, singleByDefault
    };

    virtual ~PairMemoryStore() = default;

    // The paper's memory; none when there is none or pair memory is off.
    virtual std::optional<PairMemory> memory(const std::string& /*fileId*/) { return std::nullopt; }
    // Removes the paper's memory, and the partner's when it points back.
    virtual void forget(const std::string& /*fileId*/) {}
    // Where the partner stands in the library the model shows.
    virtual PairPartnerLookup resolvePartner(const PairPartner& /*partner*/, LibraryModel& /*model*/) { return {}; }

    // The reason's word in the log.
    static std::string_view skipReasonWord(SkipReason reason);

    static std::shared_ptr<PairMemoryStore> shared();
    static void setShared(std::shared_ptr<PairMemoryStore> store);
};

}  // namespace quillar
