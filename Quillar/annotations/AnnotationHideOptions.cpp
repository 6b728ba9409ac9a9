#include "Quillar/annotations/AnnotationHideOptions.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillar {

namespace {
constexpr std::array<std::pair<unsigned, std::string_view>, 3> kNames = {{
    {AnnotationHideOptions::markup, "markup"},
    {AnnotationHideOptions::sticky, "sticky"},
    {AnnotationHideOptions::ink, "ink"},
}};
}  // namespace

std::string AnnotationHideOptions::storedText() const {
    std::string out;
    for (const auto& [member, name] : kNames) {
        if (!contains(member)) continue;
        if (!out.empty()) out += ',';
        out += name;
    }
    return out;
}

AnnotationHideOptions AnnotationHideOptions::fromStoredText(const std::optional<std::string>& text) {
    if (!text) return all();
    if (text->empty()) return {};
    AnnotationHideOptions options;
    std::size_t start = 0;
    while (start <= text->size()) {
        auto end = std::min(text->find(',', start), text->size());
        std::string_view piece = std::string_view(*text).substr(start, end - start);
        for (const auto& [member, name] : kNames)
            if (piece == name) options.rawValue |= member;
        start = end + 1;
    }
    return options.rawValue == 0 ? all() : options;
}

}  // namespace quillar
