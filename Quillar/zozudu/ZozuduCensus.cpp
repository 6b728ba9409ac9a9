#include "Quillar/zozudu/ZozuduCensus.h"

#include <algorithm>
#include <future>

namespace quillar {

namespace {

template <typename T>
std::optional<T> valueOrNone(std::future<T>& future) {
    try {
        return future.get();
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

std::string zozuduLibraryPath(const std::string& userID, const std::optional<std::string>& groupID) {
    if (groupID && !groupID->empty()) return "/groups/" + *groupID;
    return "/users/" + userID;
}

LibraryCensus fetchZozuduCensus(ZozuduCensusTransport& transport, const std::string& userID,
                                const std::optional<std::string>& groupID, std::stop_token stop) {
    const std::string library = zozuduLibraryPath(userID, groupID);
    auto total = [&](std::string path, std::optional<std::string> itemType) {
        ZozuduCensusTransport::Query query{{"format", "json"}, {"limit", "1"}};
        if (itemType) query.emplace_back("itemType", *itemType);
        return std::async(std::launch::async, [&transport, path = std::move(path), query = std::move(query), stop] {
            return transport.totalResults(path, query, stop);
        });
    };
    auto top = total(library + "/items/top", std::nullopt);
    auto notes = total(library + "/items/top", "note");
    auto attachments = total(library + "/items/top", "attachment");
    auto trash = total(library + "/items/trash", std::nullopt);
    auto collections = std::async(std::launch::async, [&transport, path = library + "/collections", stop] {
        return transport.deletedFlagsOfAllPages(path, {{"includeTrashed", "1"}}, stop);
    });

    LibraryCensus census{.standaloneNotes = valueOrNone(notes),
                         .standaloneAttachments = valueOrNone(attachments),
                         .trashedItems = valueOrNone(trash)};
    if (auto flags = valueOrNone(collections)) {
        const auto trashed = std::count(flags->begin(), flags->end(), true);
        census.trashedCollections = trashed;
        census.collections = static_cast<std::int64_t>(flags->size()) - trashed;
    }
    census.topLevelItems = top.get();  // rethrows the one failure that fails the census
    return census;
}

}  // namespace quillar
