#pragma once
// The two kinds of request a library census makes of the Zozudu web API. Both block and throw on failure.
#include <cstdint>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace quillar {

class ZozuduCensusTransport {
public:
    using Query = std::vector<std::pair<std::string, std::string>>;

    virtual ~ZozuduCensusTransport() = default;
    // The "Total-Results" header of a GET of the path with the query items.
    virtual std::int64_t totalResults(const std::string& path, const Query& query, std::stop_token stop) = 0;
    // The `deleted` flag of every entry of every page of the path with the query items.
    virtual std::vector<bool> deletedFlagsOfAllPages(const std::string& path, const Query& query,
                                                     std::stop_token stop) = 0;
};

}  // namespace quillar
