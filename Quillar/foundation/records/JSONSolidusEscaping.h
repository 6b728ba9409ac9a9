#pragma once
// Files that other programs write with every "/" inside a string as "\/" are written the same way here, so the
// bytes match theirs. A "/" cannot occur outside strings in JSON text, so escaping every one keeps the text valid.
#include <string>

namespace quillar {

inline std::string escapingSolidus(const std::string& jsonText) {
    std::string escaped;
    escaped.reserve(jsonText.size() + jsonText.size() / 16);
    for (char c : jsonText) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace quillar
