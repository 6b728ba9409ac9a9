#pragma once
// The stored paper cards, as the library rows ask about them: whether a card exists under a card key. The shared
// store holds no cards until cards are made; tests install one of their own. Any thread.
#include <memory>
#include <set>
#include <string>

namespace quillar {

class PaperCardStore {
public:
    virtual ~PaperCardStore() = default;
    virtual bool hasCard(const std::string& cardKey) const { return storedKeys().contains(cardKey); }
    virtual std::set<std::string> storedKeys() const { return {}; }

    static PaperCardStore& shared();
    // None puts the empty store back.
    static void setSharedForTesting(std::shared_ptr<PaperCardStore> store);
};

}  // namespace quillar
