#include "Quillar/export/StrokeIdentifiers.h"

#include <algorithm>

namespace quillar {

namespace {

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool containsNonHexDigit(std::string_view text) { return !std::all_of(text.begin(), text.end(), isLowerHex); }

std::vector<std::string> strokeIdentifiers(std::string_view text) {
    std::vector<std::string> identifiers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        auto piece = text.substr(start, end - start);
        if (!piece.empty() && !containsNonHexDigit(piece)) identifiers.emplace_back(piece);
        start = end + 1;
    }
    return identifiers;
}

}  // namespace quillar
