#pragma once
// One undoable step of the page ink document's own undo history: the drawings of the pages it changed, before and
// after, with the write epochs around the change (an edit whose page moved on since is applied against the page as
// it is now). Edits with one group are undone and redone together.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillar {

struct InkEdit {
    struct Change {
        std::int64_t pageIndex = 0;  // page or reading bucket number
        std::string before;          // the page drawing's bytes (Drawing::encode) before the edit
        std::string after;           // and after it
        std::uint64_t beforeEpoch = 0;
        std::uint64_t afterEpoch = 0;

        bool operator==(const Change&) const = default;
    };

    std::vector<Change> changes;
    std::optional<std::string> group;  // a UUID text

    bool operator==(const InkEdit&) const = default;
};

}  // namespace quillar
