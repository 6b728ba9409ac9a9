#include "tests/support/FakeZozuduWebAPI.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace quillar::test {

using nlohmann::json;

namespace {

std::optional<std::string> queryValue(const std::string& target, const std::string& name) {
    const auto q = target.find('?');
    if (q == std::string::npos) return std::nullopt;
    std::string query = target.substr(q + 1);
    std::size_t at = 0;
    while (at <= query.size()) {
        auto end = query.find('&', at);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(at, end - at);
        const auto eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? "" : pair.substr(eq + 1);
        at = end + 1;
    }
    return std::nullopt;
}

// "/users/7/items/K/children" → {"/users/7", "/items/K/children"}.
std::pair<std::string, std::string> splitPrefix(const std::string& path) {
    auto second = path.find('/', 1);
    if (second == std::string::npos) return {path, ""};
    auto third = path.find('/', second + 1);
    if (third == std::string::npos) return {path, ""};
    return {path.substr(0, third), path.substr(third)};
}

}  // namespace

FakeZozuduWebAPI::FakeZozuduWebAPI() {
    server.handleOthers([this](const Request& request) { return answer(request); });
}

LoopbackHTTPServer::Response FakeZozuduWebAPI::status(int code, std::string body,
                                                      std::vector<std::pair<std::string, std::string>> headers) {
    Response response;
    response.status = code;
    response.body = std::move(body);
    response.headers = std::move(headers);
    return response;
}

std::string FakeZozuduWebAPI::newKey() {
    static const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string key;
    std::int64_t n = nextOrder_ + 1000;
    for (int i = 0; i < 8; ++i, n /= 26) key += letters[n % 26];
    return key;
}

std::string FakeZozuduWebAPI::addAnnotation(const std::string& prefix, const std::string& parent,
                                            const std::string& dataJSON,
                                            std::optional<std::int64_t> createdByUserID) {
    std::lock_guard lock(mutex_);
    Item item;
    item.prefix = prefix;
    item.key = newKey();
    item.parent = parent;
    item.version = ++libraryVersion_;
    item.order = nextOrder_++;
    item.createdByUserID = createdByUserID;
    std::string members = R"("itemType":"annotation","parentItem":")" + parent + "\"";
    if (dataJSON.empty()) {
        members += R"(,"annotationType":"highlight","annotationPosition":"{\"pageIndex\":0,\"rects\":[[1,2,30,12]]}")";
    } else {
        members += "," + dataJSON;
    }
    item.data = "{" + members + "}";
    items_[item.key] = item;
    return item.key;
}

void FakeZozuduWebAPI::addAnnotations(const std::string& prefix, const std::string& parent, int count) {
    for (int i = 0; i < count; ++i) addAnnotation(prefix, parent);
}

void FakeZozuduWebAPI::touch(const std::string& key) {
    std::lock_guard lock(mutex_);
    items_.at(key).version = ++libraryVersion_;
}

bool FakeZozuduWebAPI::hasItem(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return items_.count(key) > 0;
}

std::int64_t FakeZozuduWebAPI::libraryVersion() const {
    std::lock_guard lock(mutex_);
    return libraryVersion_;
}

std::int64_t FakeZozuduWebAPI::itemVersion(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return items_.at(key).version;
}

std::string FakeZozuduWebAPI::itemData(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return items_.at(key).data;
}

void FakeZozuduWebAPI::script(const std::string& method, Response response) {
    std::lock_guard lock(mutex_);
    scripted_.push_back({method, std::move(response)});
}

std::vector<LoopbackHTTPServer::Request> FakeZozuduWebAPI::requests(const std::string& method,
                                                                   const std::string& path) const {
    std::vector<Request> matching;
    for (auto& request : server.requests()) {
        if (request.method == method && (path.empty() || request.path() == path)) matching.push_back(request);
    }
    return matching;
}

std::string FakeZozuduWebAPI::itemJSON(const Item& item) const {
    json data = json::parse(item.data);
    data["key"] = item.key;
    data["version"] = item.version;
    json row = {{"key", item.key}, {"version", item.version}, {"data", data}};
    if (item.createdByUserID) row["meta"] = {{"createdByUser", {{"id", *item.createdByUserID}, {"username", "u"}}}};
    return row.dump();
}

LoopbackHTTPServer::Response FakeZozuduWebAPI::answer(const Request& request) {
    std::lock_guard lock(mutex_);
    for (auto it = scripted_.begin(); it != scripted_.end(); ++it) {
        if (it->method.empty() || it->method == request.method) {
            Response response = it->response;
            scripted_.erase(it);
            return response;
        }
    }
    if (request.header("Authorization") != "Bearer " + apiKey) return status(401);
    return route(request);
}

LoopbackHTTPServer::Response FakeZozuduWebAPI::route(const Request& request) {
    const auto [prefix, rest] = splitPrefix(request.path());
    const std::vector<std::pair<std::string, std::string>> versionHeader{
        {"Last-Modified-Version", std::to_string(libraryVersion_)}};
    auto guard = [&](const Item& item) -> std::optional<Response> {
        auto expected = request.header("If-Unmodified-Since-Version");
        if (expected && *expected != std::to_string(item.version)) return status(412, "Item has been modified");
        return std::nullopt;
    };
    if (request.method == "GET") {
        if (auto since = request.header("If-Modified-Since-Version"); since && std::stoll(*since) >= libraryVersion_) {
            return status(304, "", versionHeader);
        }
        if (rest.ends_with("/children")) {
            const std::string parent = rest.substr(7, rest.size() - 7 - 9);
            std::vector<const Item*> children;
            for (const auto& [key, item] : items_) {
                if (item.prefix == prefix && item.parent == parent) children.push_back(&item);
            }
            std::sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->order < b->order; });
            const std::size_t start = std::stoul(queryValue(request.target, "start").value_or("0"));
            const std::size_t limit = std::stoul(queryValue(request.target, "limit").value_or("25"));
            std::string body = "[";
            for (std::size_t i = start; i < children.size() && i < start + limit; ++i) {
                if (body.size() > 1) body += ",";
                body += itemJSON(*children[i]);
            }
            body += "]";
            auto headers = versionHeader;
            headers.emplace_back("Total-Results", std::to_string(children.size()));
            Response response = status(200, body, headers);
            if (afterPage) afterPage(pagesServed_);
            ++pagesServed_;
            return response;
        }
        if (rest.starts_with("/items/")) {
            auto it = items_.find(rest.substr(7));
            if (it == items_.end() || it->second.prefix != prefix) return status(404, "Not found");
            return status(200, itemJSON(it->second), versionHeader);
        }
        return status(404, "Not found");
    }
    if (request.method == "POST" && rest == "/items") {
        json objects = json::parse(request.body, nullptr, false);
        if (!objects.is_array()) return status(400, "Body must be a JSON array");
        json success = json::object(), failed = json::object(), successful = json::object();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const json& object = objects[i];
            const std::string parent = object.value("parentItem", "");
            if (parent.empty()) {
                failed[std::to_string(i)] = {{"code", 400}, {"message", "Parent item not given"}};
                continue;
            }
            Item item;
            item.prefix = prefix;
            item.key = newKey();
            item.parent = parent;
            item.version = ++libraryVersion_;
            item.order = nextOrder_++;
            item.data = object.dump();
            items_[item.key] = item;
            success[std::to_string(i)] = item.key;
            successful[std::to_string(i)] = json::parse(itemJSON(item));
        }
        json report = {{"success", success}, {"successful", successful}, {"unchanged", json::object()},
                       {"failed", failed}};
        return status(200, report.dump(), {{"Last-Modified-Version", std::to_string(libraryVersion_)}});
    }
    if ((request.method == "PATCH" || request.method == "DELETE") && rest.starts_with("/items/")) {
        auto it = items_.find(rest.substr(7));
        if (it == items_.end() || it->second.prefix != prefix) return status(404, "Not found");
        if (auto refused = guard(it->second)) return *refused;
        if (request.method == "DELETE") {
            items_.erase(it);
            ++libraryVersion_;
            return status(204);
        }
        json changes = json::parse(request.body, nullptr, false);
        if (!changes.is_object()) return status(400, "Body must be a JSON object");
        json data = json::parse(it->second.data);
        for (auto& [name, value] : changes.items()) data[name] = value;
        it->second.data = data.dump();
        it->second.version = ++libraryVersion_;
        return status(204, "", {{"Last-Modified-Version", std::to_string(libraryVersion_)}});
    }
    return status(405, "Method not allowed");
}

}  // namespace quillar::test
