#pragma once
// Pieces of text joined with a separator between each two.
#include <string>
#include <string_view>
#include <vector>

namespace quillar {

inline std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

}  // namespace quillar
