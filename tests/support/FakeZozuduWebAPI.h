#pragma once
// A Zozudu web API on 127.0.0.1 for transport and annotation tests: libraries under "/users/<id>" and
// "/groups/<id>" with their items, paged children ("limit"/"start", "Total-Results", "Last-Modified-Version"),
// item reads, POST "/items", PATCH and DELETE guarded by "If-Unmodified-Since-Version" (412), 304 for a
// conditional read that is current, 401 without the expected key, scripted faults ahead of everything, and a hook
// after each page to change the library mid-listing. Every request is logged by the server.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/LoopbackHTTPServer.h"

namespace quillar::test {

class FakeZozuduWebAPI {
public:
    using Request = LoopbackHTTPServer::Request;
    using Response = LoopbackHTTPServer::Response;

    FakeZozuduWebAPI();

    std::string baseURL() const { return server.url(""); }
    std::string apiKey = "secret-key";

    // Adds an annotation child of `parent` in the library at `prefix` ("/users/7"); the library version moves on.
    // `dataJSON` holds extra members of its data (a JSON object's members, without braces). Answers the key.
    std::string addAnnotation(const std::string& prefix, const std::string& parent, const std::string& dataJSON = "",
                              std::optional<std::int64_t> createdByUserID = std::nullopt);
    void addAnnotations(const std::string& prefix, const std::string& parent, int count);
    // Changes an item as another client would: its version and the library's move on.
    void touch(const std::string& key);
    bool hasItem(const std::string& key) const;
    std::int64_t libraryVersion() const;
    std::int64_t itemVersion(const std::string& key) const;
    // The item's data as JSON text.
    std::string itemData(const std::string& key) const;

    // The next request matching `method` (empty: any) gets this answer instead of the normal one.
    void script(const std::string& method, Response response);
    // Called after each page of children is served, with its 0-based number (within the server's lifetime).
    std::function<void(int page)> afterPage;

    std::vector<Request> requests() const { return server.requests(); }
    // Requests of that method (and path, when given), in order.
    std::vector<Request> requests(const std::string& method, const std::string& path = "") const;

    static Response status(int code, std::string body = "", std::vector<std::pair<std::string, std::string>> headers = {});

    LoopbackHTTPServer server;

private:
    struct Item {
        std::string prefix;
        std::string key;
        std::int64_t version = 0;
        std::string parent;
        std::string data;  // JSON object text without key/version
        std::optional<std::int64_t> createdByUserID;
        std::int64_t order = 0;
    };
    struct Scripted {
        std::string method;
        Response response;
    };

    Response answer(const Request& request);
    Response route(const Request& request);
    std::string itemJSON(const Item& item) const;
    std::string newKey();

    mutable std::recursive_mutex mutex_;
    std::map<std::string, Item> items_;
    std::deque<Scripted> scripted_;
    std::int64_t libraryVersion_ = 100;
    std::int64_t nextOrder_ = 0;
    int pagesServed_ = 0;
};

}  // namespace quillar::test
