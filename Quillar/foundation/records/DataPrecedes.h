#pragma once
// The order in which tie-breaks between encoded values are settled: plain byte order over unsigned bytes, a proper
// prefix first. Every device compares the same bytes the same way, whatever the sign of `char`.
#include <algorithm>
#include <string_view>

namespace quillar {

inline bool dataPrecedes(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace quillar
