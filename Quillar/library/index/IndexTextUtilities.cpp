#include "Quillar/library/index/IndexTextUtilities.h"

#include <algorithm>

namespace quillar {

namespace {
// U+034F in UTF-8. It is a BMP scalar, so one UTF-16 unit, and its UTF-8 bytes never occur inside another scalar.
constexpr std::string_view joinerUTF8 = "\xCD\x8F";
constexpr char16_t joinerUTF16 = u'\u034F';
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

std::u16string removingCombiningGraphemeJoiners(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char16_t unit) { return unit != joinerUTF16; });
    return out;
}

}  // namespace quillar
