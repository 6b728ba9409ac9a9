#pragma once
// Which library is shown: the user's own, or one group library.
#include <optional>
#include <string>
#include <string_view>

namespace quillar {

class LibraryScope {
public:
    static LibraryScope personal() { return LibraryScope(); }
    static LibraryScope group(std::string groupID);

    bool isGroup() const { return groupID_.has_value(); }
    // The group's id; none for the personal library.
    const std::optional<std::string>& groupID() const { return groupID_; }

    // "personal", or "group:" and the group id: how the stored catalogue names its scope.
    std::string scopeKey() const;
    // The scope a stored key names: the last non-empty piece between colons of a key that begins with "group:",
    // personal for anything else. A group key without an id ("group:", "group::") is personal too, never the group
    // called "group".
    static LibraryScope fromScopeKey(std::string_view key);

    bool operator==(const LibraryScope&) const = default;

private:
    LibraryScope() = default;
    std::optional<std::string> groupID_;
};

}  // namespace quillar
