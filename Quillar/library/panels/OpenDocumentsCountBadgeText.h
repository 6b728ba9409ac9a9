#pragma once
// The text of the open-documents count badge: "99+" from 100 on, "1" below 2 (the badge is hidden at 0 but keeps
// its place), else the digits. Texts of two or more characters get side padding.
#include <string>

namespace quillar {

std::string countBadgeText(long long count);
inline bool countBadgeIsPadded(long long count) { return countBadgeText(count).size() >= 2; }
// Whether the overlay shows the badge (it is laid out either way).
inline bool countBadgeIsVisible(long long count, bool visible) { return count > 0 && visible; }

}  // namespace quillar
