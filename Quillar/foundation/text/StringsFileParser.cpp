#include "Quillar/foundation/text/StringsFileParser.h"

#include <cctype>

#include "Quillar/foundation/text/Unicode.h"

namespace quillar {

namespace {

std::string textOfBytes(std::string_view bytes) {
    auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
    if (starts("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    bool little = starts("\xFF\xFE"), big = starts("\xFE\xFF");
    if (!little && !big) return std::string(bytes);
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
        auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
        units.push_back(static_cast<char16_t>(hi << 8 | lo));
    }
    return utf8(units);
}

bool isUnquotedCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("_$+/:.-").find(c) != std::string_view::npos;
}

class Reader {
public:
    explicit Reader(std::string text) : text_(std::move(text)) {}

    std::optional<std::map<std::string, std::string>> dictionary() {
        std::map<std::string, std::string> out;
        skipSpace();
        bool braced = consume('{');
        for (;;) {
            if (!skipSpace()) return std::nullopt;
            if (atEnd() || (braced && peek() == '}')) break;
            auto key = string();
            if (!key || !skipSpace() || !consume('=') || !skipSpace()) return std::nullopt;
            auto value = string();
            if (!value || !skipSpace() || !consume(';')) return std::nullopt;
            out[*key] = *value;
        }
        if (braced && !consume('}')) return std::nullopt;
        if (!skipSpace() || !atEnd()) return std::nullopt;
        return out;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek(std::size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    bool consume(char c) {
        if (peek() != c || atEnd()) return false;
        ++pos_;
        return true;
    }

    // Skips blanks and comments; false on an unterminated block comment.
    bool skipSpace() {
        while (!atEnd()) {
            if (std::isspace(static_cast<unsigned char>(peek()))) {
                ++pos_;
            } else if (peek() == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n') ++pos_;
            } else if (peek() == '/' && peek(1) == '*') {
                auto end = text_.find("*/", pos_ + 2);
                if (end == std::string::npos) return false;
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    std::optional<std::string> string() {
        if (peek() == '"') return quoted();
        std::size_t start = pos_;
        while (!atEnd() && isUnquotedCharacter(peek())) ++pos_;
        if (pos_ == start) return std::nullopt;
        return text_.substr(start, pos_ - start);
    }

    std::optional<std::string> quoted() {
        ++pos_;
        std::u16string out;
        std::size_t runStart = pos_;
        auto flushRun = [&] { out += utf16(std::string_view(text_).substr(runStart, pos_ - runStart)); };
        while (!atEnd() && peek() != '"') {
            if (peek() != '\\') {
                ++pos_;
                continue;
            }
            flushRun();
            ++pos_;
            if (atEnd()) return std::nullopt;
            auto escaped = escape();
            if (!escaped) return std::nullopt;
            out += *escaped;
            runStart = pos_;
        }
        if (atEnd()) return std::nullopt;
        flushRun();
        ++pos_;
        return utf8(out);
    }

    // The escape after a backslash.
    std::optional<std::u16string> escape() {
        char c = text_[pos_++];
        switch (c) {
            case 'n': return u"\n";
            case 't': return u"\t";
            case 'r': return u"\r";
            case 'a': return u"\a";
            case 'b': return u"\b";
            case 'f': return u"\f";
            case 'v': return u"\v";
            case 'U': return hexUnit();
            default: break;
        }
        if (c >= '0' && c <= '7') {
            unsigned value = c - '0';
            for (int i = 0; i < 2 && peek() >= '0' && peek() <= '7'; ++i) value = value * 8 + (text_[pos_++] - '0');
            return std::u16string(1, static_cast<char16_t>(value));
        }
        // Any other character stands for itself; a non-ASCII one is left to start the next run whole.
        if (static_cast<unsigned char>(c) < 0x80) return std::u16string(1, static_cast<char16_t>(c));
        --pos_;
        return std::u16string();
    }

    std::optional<std::u16string> hexUnit() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            char h = peek();
            if (!std::isxdigit(static_cast<unsigned char>(h))) return std::nullopt;
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (std::tolower(h) - 'a' + 10));
            ++pos_;
        }
        return std::u16string(1, static_cast<char16_t>(value));
    }

    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> parseStringsFile(std::string_view bytes) {
    return Reader(textOfBytes(bytes)).dictionary();
}

}  // namespace quillar
