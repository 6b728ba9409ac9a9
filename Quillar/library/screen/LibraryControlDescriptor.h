#pragma once
// One control of the library's toolbar, bulk bar or menus as the views lay it out: what it is, its symbol, its
// catalogue text (with a count where the text takes one), its role and whether it is shown and enabled now.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct LibraryControlDescriptor {
    enum class Role { normal, destructive, divider, submenu, text };

    std::string id;
    std::string symbol;    // a symbol name of the symbol-icon table; empty for none
    std::string titleKey;  // empty for a divider; a text role may carry a ready text in `text` instead
    std::optional<std::int64_t> titleArgument;
    Role role = Role::normal;
    bool shown = true;
    bool enabled = true;
    std::optional<std::string> keyAction;  // the key command whose binding the icon tip shows
    bool checked = false;
    std::string text;           // the ready text of a text line (no catalogue key)
    std::string shortTitleKey;  // a visible label shorter than the accessibility text; empty: icon only

    bool operator==(const LibraryControlDescriptor&) const = default;

    static LibraryControlDescriptor divider(std::string id) {
        LibraryControlDescriptor d;
        d.id = std::move(id);
        d.role = Role::divider;
        return d;
    }
};

using LibraryControlList = std::vector<LibraryControlDescriptor>;

}  // namespace quillar
