#pragma once
// Counting a Zozudu library: top-level items, standalone notes and attachments, trashed items (each the total of a
// one-entry page) and the collections split into live and trashed, all five requests at once. Only the top-level
// count is required: its failure fails the census once the other requests have ended; any other failure leaves
// its count as none.
#include <optional>
#include <stop_token>
#include <string>

#include "Quillar/library/catalog/records/LibraryCensus.h"
#include "Quillar/zozudu/ZozuduCensusTransport.h"

namespace quillar {

// "/groups/<id>" for a non-empty group id, else "/users/<user id>".
std::string zozuduLibraryPath(const std::string& userID, const std::optional<std::string>& groupID);

LibraryCensus fetchZozuduCensus(ZozuduCensusTransport& transport, const std::string& userID,
                                const std::optional<std::string>& groupID, std::stop_token stop);

}  // namespace quillar
