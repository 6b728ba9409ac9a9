#pragma once
// A page turn under way: the page it goes to, and the reader's page (its desired page index) when it began. While one
// is pending, updates from the reader do not move the pages; it is dropped when the reader's page moves away from
// modelPage, or half a second after the turn.
namespace quillar {

struct PendingPageTurn {
    int target = 0;
    int modelPage = 0;
    bool operator==(const PendingPageTurn&) const = default;
};

}  // namespace quillar
