#include "Quillar/library/index/IndexTextUtilities.h"

namespace quillar {

namespace {
// U+034F in UTF-8; in well-formed text these bytes never occur inside another scalar.
constexpr std::string_view joinerUTF8 = "\xCD\x8F";
}  // namespace

std::string removingCombiningGraphemeJoiners(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t found = text.find(joinerUTF8); found != std::string_view::npos;
         found = text.find(joinerUTF8, start)) {
        out.append(text.substr(start, found - start));
        start = found + joinerUTF8.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace quillar
