#pragma once
// Splits decoded content-stream data into tokens. Content streams are most of what the analysis reads of a page, so
// this reads them in place, token by token, without a general object parser; an inline image's data is delimited
// by the content parser's own rules (see inlineImage()).
#include <cstddef>
#include <string>
#include <string_view>

namespace quillar::platform {

class PDFContentTokenizer {
public:
    enum class Type { end, integer, real, name, string, boolean, null, arrayOpen, arrayClose, dictOpen, dictClose, word, bad };

    struct Token {
        Type type = Type::end;
        // integer and real: the number's text; name: decoded, without the slash; string: the decoded bytes;
        // boolean: "true" or "false"; word: the operator; bad: the offending text.
        std::string value;
    };

    explicit PDFContentTokenizer(std::string_view data) : data_(data) {}

    // The next token; Type::end once the data is used up.
    Token next();
    // After the "ID" operator: the inline image's data up to its "EI", leaving the reader after "EI". Returns false
    // (and leaves the reader at the end) when no end of the image can be found.
    bool inlineImage(std::string& image);

private:
    bool atEnd() const { return at_ >= data_.size(); }
    // False when the data ends inside a comment.
    bool skipSpaceAndComments();
    Token regular();
    Token name();
    Token literalString();
    Token hexString();

    std::string_view data_;
    std::size_t at_ = 0;
};

}  // namespace quillar::platform
