#include "Quillar/annotations/TextAnnotationRGBColor.h"

#include <algorithm>
#include <cstdio>

namespace quillar {

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string TextAnnotationRGBColor::hexString() const {
    auto clamped = [](std::int64_t value) { return unsigned(std::clamp<std::int64_t>(value, 0, 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", clamped(r), clamped(g), clamped(b));
    return text;
}

std::optional<TextAnnotationRGBColor> TextAnnotationRGBColor::fromHex(std::optional<std::string_view> text) {
    // Seven ASCII bytes are exactly seven user-perceived characters, and any other text holds a character that is
    // not an ASCII hexadecimal digit.
    if (!text || text->size() != 7 || (*text)[0] != '#') return std::nullopt;
    std::int64_t value = 0;
    for (char c : text->substr(1)) {
        int digit = hexDigitValue(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return TextAnnotationRGBColor{(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff};
}

std::size_t hashValue(const TextAnnotationRGBColor& color) { return recordHash(color); }

}  // namespace quillar
