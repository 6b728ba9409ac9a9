#pragma once
// What counts the remote library for the sync details sheet. The count blocks (several requests), so callers run it
// on a worker; it throws when the count of top-level items cannot be had, and leaves any other count it could not
// get as none.
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/library/catalog/records/LibraryCensus.h"

namespace quillar {

class LibraryCensusSource {
public:
    virtual ~LibraryCensusSource() = default;
    // Counts the group's library, or the user's own with no group id.
    virtual LibraryCensus fetchCensus(const std::optional<std::string>& groupID, std::stop_token stop) = 0;
};

}  // namespace quillar
