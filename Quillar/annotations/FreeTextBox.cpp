#include "Quillar/annotations/FreeTextBox.h"

#include <algorithm>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

platform::Rect freeTextBox(std::string_view text, platform::Point corner, double fontSize) {
    std::size_t lines = 0, longest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        ++lines;
        longest = std::max(longest, graphemeCount(utf16(text.substr(start, end - start))));
        if (end == text.size()) break;
        start = end + 1;
    }
    const double width = std::clamp(fontSize * double(longest) * 0.62 + 12, 50.0, 360.0);
    const double height = std::max(fontSize * double(lines) * 1.45 + 6, fontSize * 1.5);
    return platform::Rect(corner.x, corner.y - height, width, height);
}

}  // namespace quillar
