#include "Platform/pdfcontent/PDFContentTokenizer.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <memory>

namespace quillar::platform {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v' || c == '\0';
}

bool isDelimiter(char c) {
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%': return true;
    default: return isSpace(c);
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a run of regular characters is: a number (as PDF writes them), a keyword, or an operator.
PDFContentTokenizer::Type regularType(std::string_view text) {
    using Type = PDFContentTokenizer::Type;
    if (text == "true" || text == "false") return Type::boolean;
    if (text == "null") return Type::null;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) digits = true;
        else if (text[i] == '.' && !point) point = true;
        else return Type::word;
    }
    if (!digits) return Type::word;
    return point ? Type::real : Type::integer;
}

}  // namespace

bool PDFContentTokenizer::skipSpaceAndComments() {
    while (!atEnd()) {
        const char c = data_[at_];
        if (isSpace(c)) {
            ++at_;
        } else if (c == '%') {
            while (!atEnd() && data_[at_] != '\n' && data_[at_] != '\r') ++at_;
            if (atEnd()) return false;
        } else {
            break;
        }
    }
    return true;
}

PDFContentTokenizer::Token PDFContentTokenizer::next() {
    // A comment the data ends in is not closed: the general parser reads it as a bad token.
    if (!skipSpaceAndComments()) return {Type::bad, {}};
    if (atEnd()) return {};
    const char c = data_[at_];
    switch (c) {
    case '[': ++at_; return {Type::arrayOpen, {}};
    case ']': ++at_; return {Type::arrayClose, {}};
    case '{': case '}': case ')': ++at_; return {Type::bad, std::string(1, c)};
    case '/': return name();
    case '(': return literalString();
    case '<':
        if (at_ + 1 < data_.size() && data_[at_ + 1] == '<') {
            at_ += 2;
            return {Type::dictOpen, {}};
        }
        return hexString();
    case '>':
        if (at_ + 1 < data_.size() && data_[at_ + 1] == '>') {
            at_ += 2;
            return {Type::dictClose, {}};
        }
        ++at_;
        return {Type::bad, ">"};
    default: return regular();
    }
}

PDFContentTokenizer::Token PDFContentTokenizer::regular() {
    const std::size_t start = at_;
    while (!atEnd() && !isDelimiter(data_[at_])) ++at_;
    std::string_view text = data_.substr(start, at_ - start);
    return {regularType(text), std::string(text)};
}

PDFContentTokenizer::Token PDFContentTokenizer::name() {
    ++at_;  // the slash
    Token token{Type::name, {}};
    while (!atEnd() && !isDelimiter(data_[at_])) {
        const char c = data_[at_++];
        if (c != '#') {
            token.value += c;
            continue;
        }
        // "#xx" is the byte xx. A "#" without two hex digits after it is read as a zero byte, as the general parser
        // reads it, so that both name a resource alike.
        const int high = atEnd() ? -1 : hexValue(data_[at_]);
        const int low = high < 0 || at_ + 1 >= data_.size() ? -1 : hexValue(data_[at_ + 1]);
        if (high < 0 || low < 0) {
            token.value += '\0';
            continue;
        }
        at_ += 2;
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\0') token.type = Type::bad;
        token.value += byte;
    }
    return token;
}

PDFContentTokenizer::Token PDFContentTokenizer::literalString() {
    ++at_;  // the parenthesis
    Token token{Type::string, {}};
    int depth = 1;
    while (!atEnd()) {
        const char c = data_[at_++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) return token;
        } else if (c == '\r') {
            // An end of line in a string is a line feed, whichever way the file ends its lines.
            if (!atEnd() && data_[at_] == '\n') ++at_;
            token.value += '\n';
            continue;
        } else if (c == '\\') {
            if (atEnd()) break;
            const char e = data_[at_++];
            switch (e) {
            case 'n': token.value += '\n'; break;
            case 'r': token.value += '\r'; break;
            case 't': token.value += '\t'; break;
            case 'b': token.value += '\b'; break;
            case 'f': token.value += '\f'; break;
            case '\r':
                if (!atEnd() && data_[at_] == '\n') ++at_;
                break;  // a backslash before an end of line joins the lines
            case '\n': break;
            default:
                if (e >= '0' && e <= '7') {
                    int value = e - '0';
                    for (int digits = 1; digits < 3 && !atEnd() && data_[at_] >= '0' && data_[at_] <= '7'; ++digits)
                        value = value * 8 + (data_[at_++] - '0');
                    token.value += static_cast<char>(value & 0xFF);
                } else {
                    token.value += e;  // "\(", "\)", "\\", and a backslash before anything else
                }
            }
            continue;
        }
        token.value += c;
    }
    return {Type::bad, std::move(token.value)};  // the data ended inside the string
}

PDFContentTokenizer::Token PDFContentTokenizer::hexString() {
    ++at_;  // the angle bracket
    Token token{Type::string, {}};
    int high = -1;
    while (!atEnd()) {
        const char c = data_[at_++];
        if (c == '>') {
            if (high >= 0) token.value += static_cast<char>(high * 16);
            return token;
        }
        if (isSpace(c)) continue;
        const int value = hexValue(c);
        if (value < 0) return {Type::bad, std::string(1, c)};
        if (high < 0) {
            high = value;
        } else {
            token.value += static_cast<char>(high * 16 + value);
            high = -1;
        }
    }
    return {Type::bad, std::move(token.value)};
}

bool PDFContentTokenizer::inlineImage(std::string& image) {
    // Where an inline image ends is a guess (its data may hold "EI"); the content parser's guess is kept, so that
    // every reader of a page agrees on it.
    if (!atEnd()) ++at_;  // the one white-space character after ID belongs to the operator
    // The parser only reads the buffer it is lent here.
    Buffer buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(data_.data())), data_.size());
    auto input = std::make_shared<BufferInputSource>("content stream", &buffer);
    input->seek(static_cast<qpdf_offset_t>(at_), SEEK_SET);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    tokenizer.expectInlineImage(input);
    QPDFTokenizer::Token token = tokenizer.readToken(input, "content stream", true);
    if (token.getType() != QPDFTokenizer::tt_inline_image) {
        at_ = data_.size();
        return false;
    }
    image = token.getValue();
    at_ = static_cast<std::size_t>(input->tell());
    return true;
}

}  // namespace quillar::platform
