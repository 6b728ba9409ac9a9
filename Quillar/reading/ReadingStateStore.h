#pragma once
// The reading states of every library document, one JSON value in the standard user defaults with a copy in memory.
// All calls are synchronous and safe from any thread; every save posts "quillar.readingStateDidChange" on the main
// queue. The map is shared by all accounts.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Quillar/reading/DocumentReadingState.h"

namespace quillar {

class ReadingStateStore {
public:
    using States = std::map<std::string, DocumentReadingState>;  // by document id

    static constexpr const char* statesKey = "quillar.library.readingState";
    static constexpr const char* revisionKey = "quillar.library.readingState.revision";
    // Where a stored value that is not a JSON object is kept before the first save replaces it.
    static constexpr const char* unreadableKey = "quillar.library.readingState.unreadable";
    static constexpr const char* didChangeNotification = "quillar.readingStateDidChange";
    static constexpr std::size_t maximumStates = 2000;

    // Every stored state. The same immutable map is shared by all callers until the next save; decoded once per
    // process, entry by entry: an entry that does not decode is left out and the others kept.
    static std::shared_ptr<const States> loadAll();
    static std::optional<DocumentReadingState> state(const std::string& documentID);
    // Replaces the stored map (cut to the 2000 latest by `updatedAt`), raises the revision and posts the change.
    static void saveAll(States states);

    // Forgets the memory copy, so the next load reads the defaults again. Tests only.
    static void resetForTesting();
};

}  // namespace quillar
