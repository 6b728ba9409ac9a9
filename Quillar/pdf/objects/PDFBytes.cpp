#include "Quillar/pdf/objects/PDFBytes.h"

#include "Quillar/pdf/objects/PDFObjectReaderError.h"

namespace quillar {

namespace {

PDFObjectReaderError malformedAt(const std::string& what, std::size_t offset) {
    return PDFObjectReaderError::malformed(what + std::to_string(offset));
}

int hexDigitValue(unsigned char byte) {
    if (byte >= '0' && byte <= '9') return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
    return -1;
}

bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool isOctalDigit(unsigned char byte) { return byte >= '0' && byte <= '7'; }

}  // namespace

PDFBytes::PDFBytes() : PDFBytes(std::string()) {}

PDFBytes::PDFBytes(std::string data)
    : storage_(std::make_shared<const std::string>(std::move(data))), view_(*storage_) {}

bool PDFBytes::isWhitespace(unsigned char byte) {
    return byte == 0 || byte == 9 || byte == 10 || byte == 12 || byte == 13 || byte == 32;
}

bool PDFBytes::isDelimiter(unsigned char byte) {
    switch (byte) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return true;
    default:
        return false;
    }
}

void PDFBytes::skipWhitespace(std::size_t& position) const {
    while (position < count()) {
        unsigned char byte = (*this)[position];
        if (isWhitespace(byte)) {
            ++position;
        } else if (byte == '%') {
            while (position < count() && (*this)[position] != '\r' && (*this)[position] != '\n') ++position;
        } else {
            return;
        }
    }
}

PDFTokenRange PDFBytes::tokenRange(std::size_t& position) const {
    std::size_t start = position;
    while (position < count() && isRegular((*this)[position])) ++position;
    return {start, position};
}

std::optional<std::int64_t> PDFBytes::integer(PDFTokenRange range) const {
    std::size_t i = range.start;
    bool negative = false;
    if (i < range.end && ((*this)[i] == '+' || (*this)[i] == '-')) {
        negative = (*this)[i] == '-';
        ++i;
    }
    if (i >= range.end) return std::nullopt;
    // Accumulated towards the sign so that the most negative value fits too.
    std::int64_t value = 0;
    for (; i < range.end; ++i) {
        unsigned char byte = (*this)[i];
        if (!isDigit(byte)) return std::nullopt;
        std::int64_t digit = byte - '0';
        if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
        if (negative ? __builtin_sub_overflow(value, digit, &value) : __builtin_add_overflow(value, digit, &value)) {
            return std::nullopt;
        }
    }
    return value;
}

bool PDFBytes::isNumber(PDFTokenRange range) const {
    return PDFObject::isNumberText(view_.substr(range.start, range.end - range.start));
}

bool PDFBytes::matches(std::size_t position, std::string_view sequence) const {
    return position <= count() && count() - position >= sequence.size() &&
           view_.substr(position, sequence.size()) == sequence;
}

PDFObject PDFBytes::parseObject(std::size_t& position, int depth) const {
    if (depth > maximumDepth) throw PDFObjectReaderError::malformed("nesting too deep");
    skipWhitespace(position);
    if (position >= count()) throw PDFObjectReaderError::malformed("unexpected end");
    switch ((*this)[position]) {
    case '[':
        return parseArray(position, depth);
    case '<':
        if (position + 1 < count() && (*this)[position + 1] == '<') return parseDictionary(position, depth);
        return PDFObject::string(hexString(position));
    case '(':
        return PDFObject::string(literalString(position));
    case '/': {
        ++position;
        auto range = tokenRange(position);
        return PDFObject::name(std::string(view_.substr(range.start, range.end - range.start)));
    }
    default:
        return parseToken(position);
    }
}

PDFObject PDFBytes::parseArray(std::size_t& position, int depth) const {
    ++position;
    PDFObject::Array elements;
    for (;;) {
        skipWhitespace(position);
        if (position >= count()) throw PDFObjectReaderError::malformed("array not closed");
        if ((*this)[position] == ']') {
            ++position;
            return PDFObject::array(std::move(elements));
        }
        elements.push_back(parseObject(position, depth + 1));
    }
}

PDFObject PDFBytes::parseDictionary(std::size_t& position, int depth) const {
    position += 2;
    PDFDictionary dictionary;
    for (;;) {
        skipWhitespace(position);
        if (position >= count()) throw PDFObjectReaderError::malformed("dictionary not closed");
        unsigned char byte = (*this)[position];
        if (byte == '/') {
            ++position;
            auto range = tokenRange(position);
            std::string key(view_.substr(range.start, range.end - range.start));
            PDFObject value = parseObject(position, depth + 1);
            dictionary.entries.push_back({std::move(key), std::move(value)});
        } else if (byte == '>' && position + 1 < count() && (*this)[position + 1] == '>') {
            position += 2;
            return PDFObject::dictionary(std::move(dictionary));
        } else {
            throw malformedAt("dictionary key at ", position);
        }
    }
}

PDFObject PDFBytes::parseToken(std::size_t& position) const {
    std::size_t start = position;
    auto range = tokenRange(position);
    if (range.empty()) {
        throw PDFObjectReaderError::malformed("unexpected byte " + std::to_string((*this)[start]) + " at " +
                                              std::to_string(start));
    }
    if (auto value = integer(range)) {
        if (*value >= 0) {
            std::size_t lookahead = position;
            if (auto reference = referenceAfter(*value, lookahead)) {
                position = lookahead;
                return PDFObject::reference(reference->number, reference->generation);
            }
        }
        return PDFObject::integer(*value);
    }
    auto text = view_.substr(range.start, range.end - range.start);
    if (isNumber(range)) return PDFObject::real(std::string(text));
    if (text == "true") return PDFObject::boolean(true);
    if (text == "false") return PDFObject::boolean(false);
    if (text == "null") return PDFObject::null();
    throw malformedAt("token at ", range.start);
}

std::optional<PDFReference> PDFBytes::referenceAfter(std::int64_t number, std::size_t& position) const {
    skipWhitespace(position);
    auto generation = integer(tokenRange(position));
    if (!generation || *generation < 0) return std::nullopt;
    skipWhitespace(position);
    if (position >= count() || (*this)[position] != 'R') return std::nullopt;
    ++position;
    if (position < count() && isRegular((*this)[position])) return std::nullopt;
    return PDFReference{number, *generation};
}

std::string PDFBytes::literalString(std::size_t& position) const {
    ++position;
    int nesting = 1;
    std::string bytes;
    while (position < count()) {
        unsigned char byte = (*this)[position++];
        if (byte == '\\') {
            if (position >= count()) break;
            unsigned char escaped = (*this)[position++];
            switch (escaped) {
            case '\n': break;
            case '\r':
                if (position < count() && (*this)[position] == '\n') ++position;
                break;
            case 'b': bytes.push_back(8); break;
            case 'f': bytes.push_back(12); break;
            case 'n': bytes.push_back(10); break;
            case 'r': bytes.push_back(13); break;
            case 't': bytes.push_back(9); break;
            default:
                if (isOctalDigit(escaped)) {
                    int value = escaped - '0';
                    for (int more = 0; more < 2 && position < count() && isOctalDigit((*this)[position]); ++more) {
                        value = value * 8 + ((*this)[position++] - '0');
                    }
                    bytes.push_back(static_cast<char>(value & 0xFF));
                } else {
                    bytes.push_back(static_cast<char>(escaped));
                }
            }
        } else if (byte == '(') {
            ++nesting;
            bytes.push_back('(');
        } else if (byte == ')') {
            if (--nesting == 0) return bytes;
            bytes.push_back(')');
        } else {
            bytes.push_back(static_cast<char>(byte));
        }
    }
    throw PDFObjectReaderError::malformed("string not closed");
}

std::string PDFBytes::hexString(std::size_t& position) const {
    ++position;
    std::string bytes;
    int high = -1;
    while (position < count()) {
        unsigned char byte = (*this)[position++];
        if (byte == '>') {
            if (high >= 0) bytes.push_back(static_cast<char>(high << 4));
            return bytes;
        }
        if (isWhitespace(byte)) continue;
        int digit = hexDigitValue(byte);
        if (digit < 0) throw malformedAt("hex string at ", position);
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>((high << 4) | digit));
            high = -1;
        }
    }
    throw PDFObjectReaderError::malformed("hex string not closed");
}

}  // namespace quillar
