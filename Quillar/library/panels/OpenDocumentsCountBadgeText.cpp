#include "Quillar/library/panels/OpenDocumentsCountBadgeText.h"

namespace quillar {

std::string countBadgeText(long long count) {
    if (count >= 100) return "99+";
    if (count < 2) return "1";
    return std::to_string(count);
}

}  // namespace quillar
