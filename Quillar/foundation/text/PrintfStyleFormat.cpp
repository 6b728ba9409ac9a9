#include "Quillar/foundation/text/PrintfStyleFormat.h"

#include <charconv>
#include <cstdio>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

struct Directive {
    std::optional<std::size_t> position;  // 1-based
    std::string flags;
    std::string width;
    std::string precision;  // with its leading "."
    char conversion = 0;
};

// Parses the directive after a "%" at `i`; advances `i` past it. None for a form we do not support (among them
// "*" widths and %n, which must never be honoured).
std::optional<Directive> parseDirective(std::string_view f, std::size_t& i) {
    Directive d;
    auto digitsFrom = [&](std::size_t at) {
        std::size_t end = at;
        while (end < f.size() && f[end] >= '0' && f[end] <= '9') ++end;
        return end;
    };
    std::size_t end = digitsFrom(i);
    if (end > i && end < f.size() && f[end] == '$') {
        std::size_t position = 0;
        std::from_chars(f.data() + i, f.data() + end, position);
        if (position == 0) return std::nullopt;
        d.position = position;
        i = end + 1;
    }
    while (i < f.size() && std::string_view("-+ #0'").find(f[i]) != std::string_view::npos) d.flags += f[i++];
    end = digitsFrom(i);
    d.width = std::string(f.substr(i, end - i));
    i = end;
    if (i < f.size() && f[i] == '.') {
        end = digitsFrom(i + 1);
        d.precision = std::string(f.substr(i, end - i));
        i = end;
    }
    // Widths and precisions beyond four digits only serve to blow up the output.
    if (d.width.size() > 4 || d.precision.size() > 5) return std::nullopt;
    while (i < f.size() && std::string_view("hlqztjL").find(f[i]) != std::string_view::npos) ++i;
    if (i >= f.size()) return std::nullopt;
    d.conversion = f[i++];
    return d;
}

std::string printfValue(const std::string& spec, auto value) {
    int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n < 0) return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string padded(std::string text, const Directive& d) {
    std::size_t width = d.width.empty() ? 0 : std::stoul(d.width);
    std::size_t length = utf16(text).size();
    if (length >= width) return text;
    std::string fill(width - length, ' ');
    return d.flags.find('-') != std::string::npos ? text + fill : fill + text;
}

std::string plainNumber(double v) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string scalarText(char32_t c) {
    std::u16string units;
    if (c < 0x10000) {
        units.push_back(static_cast<char16_t>(c));
    } else {
        c -= 0x10000;
        units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
    return utf8(units);
}

std::optional<std::string> formatOne(const Directive& d, const FormatArgument& argument, std::string_view separator) {
    const std::string spec = "%" + d.flags + d.width + d.precision;
    const auto* integer = std::get_if<std::int64_t>(&argument);
    const auto* real = std::get_if<double>(&argument);
    const auto* text = std::get_if<std::string>(&argument);
    switch (d.conversion) {
        case '@':
            if (text) return padded(*text, d);
            return padded(integer ? std::to_string(*integer) : plainNumber(*real), d);
        case 's':
            if (!text) return std::nullopt;
            return padded(*text, d);
        case 'd': case 'i':
            if (!integer) return std::nullopt;
            return printfValue(spec + "lld", static_cast<long long>(*integer));
        case 'u': case 'x': case 'X': case 'o':
            if (!integer) return std::nullopt;
            return printfValue(spec + "ll" + d.conversion, static_cast<unsigned long long>(*integer));
        case 'c': case 'C':
            if (!integer || *integer <= 0 || *integer > 0x10FFFF || (*integer >= 0xD800 && *integer <= 0xDFFF))
                return std::nullopt;
            return padded(scalarText(static_cast<char32_t>(*integer)), d);
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
            if (!real) return std::nullopt;
            std::string out = printfValue(spec + d.conversion, *real);
            if (auto dot = out.find('.'); dot != std::string::npos) out.replace(dot, 1, separator);
            return out;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> formatPrintfStyle(std::string_view format, const std::vector<FormatArgument>& arguments,
                                             std::string_view decimalSeparator) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        ++i;
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        auto directive = parseDirective(format, i);
        if (!directive) return std::nullopt;
        std::size_t index = directive->position ? *directive->position - 1 : next++;
        if (index >= arguments.size()) return std::nullopt;
        auto piece = formatOne(*directive, arguments[index], decimalSeparator);
        if (!piece) return std::nullopt;
        out += *piece;
    }
    return out;
}

}  // namespace quillar
