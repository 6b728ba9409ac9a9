#pragma once
// A PDF file (or a decoded stream) held in memory, and the lexer that reads PDF object syntax from it.
// Positions are byte offsets from 0; no byte at or beyond count() is ever read. The buffer is immutable and
// shared between copies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Quillar/pdf/objects/PDFObject.h"

namespace quillar {

struct PDFTokenRange {
    std::size_t start = 0;
    std::size_t end = 0;
    bool empty() const { return start == end; }
};

class PDFBytes {
public:
    static constexpr int maximumDepth = 63;

    PDFBytes();
    explicit PDFBytes(std::string data);

    std::size_t count() const { return view_.size(); }
    std::string_view view() const { return view_; }
    unsigned char operator[](std::size_t position) const { return static_cast<unsigned char>(view_[position]); }

    // Parses one object at the position (after white space and comments); the position ends just after it.
    // Throws PDFObjectReaderError::malformed naming the first thing it fails to read.
    PDFObject parseObject(std::size_t& position, int depth = 0) const;
    // Skips white space and comments; never fails.
    void skipWhitespace(std::size_t& position) const;
    // The longest run of regular bytes from the position; the position ends at its end.
    PDFTokenRange tokenRange(std::size_t& position) const;
    // The range as a signed 64-bit integer (optional sign, digits, no overflow).
    std::optional<std::int64_t> integer(PDFTokenRange range) const;
    // Whether the range has the form of a real number: optional sign, digits with at most one period.
    bool isNumber(PDFTokenRange range) const;
    // A string whose opening delimiter is at the position.
    std::string literalString(std::size_t& position) const;
    std::string hexString(std::size_t& position) const;
    // Whether the bytes at the position equal the sequence; nothing is required after it.
    bool matches(std::size_t position, std::string_view sequence) const;

    static bool isWhitespace(unsigned char byte);
    static bool isDelimiter(unsigned char byte);
    static bool isRegular(unsigned char byte) { return !isWhitespace(byte) && !isDelimiter(byte); }

private:
    PDFObject parseArray(std::size_t& position, int depth) const;
    PDFObject parseDictionary(std::size_t& position, int depth) const;
    PDFObject parseToken(std::size_t& position) const;
    std::optional<PDFReference> referenceAfter(std::int64_t number, std::size_t& position) const;

    std::shared_ptr<const std::string> storage_;
    std::string_view view_;
};

}  // namespace quillar
