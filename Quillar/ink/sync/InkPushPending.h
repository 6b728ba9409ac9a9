#pragma once
// The pending-push bookkeeping of ink sync as the page ink documents see it: after every user edit a document tells
// it which paper changed and when, so that sync pushes that paper's ink. Ink sync installs the application's one
// object; until it does, the shared object notes nothing.
#include <memory>
#include <string>

#include "Quillar/foundation/concurrency/Clock.h"

namespace quillar {

class InkPushPending {
public:
    virtual ~InkPushPending() = default;

    // Main thread. Keeps the later of the stored and the given edit time for the key and marks the key pending;
    // an empty key is ignored. This one notes nothing.
    virtual void markEdited(const std::string& documentKey, TimePoint editedAt);

    // The application's one object (an inert one until ink sync installs its own).
    static InkPushPending& shared();
    // Installs the application's object; none puts the inert one back.
    static void setShared(std::shared_ptr<InkPushPending> pending);
};

}  // namespace quillar
