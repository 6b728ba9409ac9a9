#include "Quillar/zozudu/ZozuduProvider.h"

#include "Quillar/zozudu/ZozuduAPIError.h"
#include "Quillar/zozudu/ZozuduCensus.h"

namespace quillar {

LibraryCensus ZozuduProvider::fetchCensus(const std::optional<std::string>& groupID, std::stop_token stop) {
    auto transport = censusTransport();
    if (!transport) throw ZozuduAPIError::notImplemented("Zozudu library census");
    return fetchZozuduCensus(*transport, userID(), groupID, std::move(stop));
}

}  // namespace quillar
