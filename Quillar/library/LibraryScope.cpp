#include "Quillar/library/LibraryScope.h"

namespace quillar {

namespace {
constexpr std::string_view groupPrefix = "group:";
}

LibraryScope LibraryScope::group(std::string groupID) {
    LibraryScope scope;
    scope.groupID_ = std::move(groupID);
    return scope;
}

std::string LibraryScope::scopeKey() const {
    return groupID_ ? std::string(groupPrefix) + *groupID_ : std::string("personal");
}

LibraryScope LibraryScope::fromScopeKey(std::string_view key) {
    if (!key.starts_with(groupPrefix)) return personal();
    // The last non-empty piece after the prefix; the prefix's own "group" never counts as an id.
    std::string_view rest = key.substr(groupPrefix.size());
    std::string_view last;
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(':', start);
        if (end == std::string_view::npos) end = rest.size();
        if (end > start) last = rest.substr(start, end - start);
        start = end + 1;
    }
    return last.empty() ? personal() : group(std::string(last));
}

}  // namespace quillar
