// The content tokenizer reads every stream the way the general PDF parser does, token for token, on well-formed
// streams and on damaged ones alike: the pages' analyses were built on what that parser reads.
#include "Platform/pdfcontent/PDFContentDocument.h"
#include "Platform/pdfcontent/PDFContentStream.h"
#include "Platform/pdfcontent/PDFContentTokenizer.h"
#include "tests/support/TestPDFWriter.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using quillar::platform::PDFContentTokenizer;

namespace {

using Type = PDFContentTokenizer::Type;

// Tokens as "type:value", up to the end or the first inline image.
std::vector<std::string> ours(const std::string& data) {
    std::vector<std::string> out;
    PDFContentTokenizer tokenizer(data);
    for (;;) {
        auto token = tokenizer.next();
        if (token.type == Type::end) break;
        std::string value = token.type == Type::bad ? "" : token.value;
        if (token.type == Type::name) value = "/" + value;
        out.push_back(std::to_string(int(token.type)) + ":" + value);
        if (token.type == Type::word && token.value == "ID") {
            std::string image;
            if (!tokenizer.inlineImage(image)) break;
            out.push_back("image:" + image);
        }
    }
    return out;
}

Type typeOf(QPDFTokenizer::token_type_e type) {
    switch (type) {
    case QPDFTokenizer::tt_integer: return Type::integer;
    case QPDFTokenizer::tt_real: return Type::real;
    case QPDFTokenizer::tt_name: return Type::name;
    case QPDFTokenizer::tt_string: return Type::string;
    case QPDFTokenizer::tt_bool: return Type::boolean;
    case QPDFTokenizer::tt_null: return Type::null;
    case QPDFTokenizer::tt_array_open: return Type::arrayOpen;
    case QPDFTokenizer::tt_array_close: return Type::arrayClose;
    case QPDFTokenizer::tt_dict_open: return Type::dictOpen;
    case QPDFTokenizer::tt_dict_close: return Type::dictClose;
    case QPDFTokenizer::tt_word: return Type::word;
    default: return Type::bad;
    }
}

std::vector<std::string> parsers(std::string data) {
    std::vector<std::string> out;
    Buffer buffer(reinterpret_cast<unsigned char*>(data.data()), data.size());
    auto input = std::make_shared<BufferInputSource>("test", &buffer);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    try {
        for (;;) {
            auto token = tokenizer.readToken(input, "test", true);
            if (token.getType() == QPDFTokenizer::tt_eof) break;
            const Type type = typeOf(token.getType());
            std::string value = type == Type::bad || type == Type::arrayOpen || type == Type::arrayClose ||
                                        type == Type::dictOpen || type == Type::dictClose
                                    ? ""
                                    : token.getValue();
            out.push_back(std::to_string(int(type)) + ":" + value);
            if (token.getType() == QPDFTokenizer::tt_word && token.getValue() == "ID") {
                char separator;
                input->read(&separator, 1);
                tokenizer.expectInlineImage(input);
                auto image = tokenizer.readToken(input, "test", true);
                if (image.getType() != QPDFTokenizer::tt_inline_image) break;
                out.push_back("image:" + image.getValue());
            }
        }
    } catch (const std::exception&) {
        out.push_back("thrown");
    }
    return out;
}

}  // namespace

TEST(PDFContentTokenizer, ReadsStreamsAsTheGeneralParserDoes) {
    const std::vector<std::string> cases = {
        "BT /F1 12 Tf 72 700 Td (Hello) Tj ET",
        "[(A) -120 (B)] TJ 0.5 -.25 +3 5. -7 1.2.3 -- + . +. 1e5 007",
        "/Name#20with#41hex /Stray#zz /Half#4 /End# /Nul#00x / /a/b//c",
        "(nested (paren) \\) \\( \\\\ \\n\\r\\t\\b\\f \\101\\7\\0123 \\q) (line\r\nbreak\rhere\\\r\njoined\\\nto)",
        "<48656C6C6F> <4 8 6\n5> <ABC> <> <zz> << /Type /XObject >> > >> ) { } ",
        "true false null truest nul % a comment\n q % another\r Q",
        "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02\x03\x04 EI Q",
        "BI /W 4 /H 1 /BPC 8 /CS /G ID abEIcd EI 1 0 0 1 0 0 cm",
        "(unterminated",
        "<4142",
        std::string("a\0b\vc\fd", 8),
    };
    for (const auto& data : cases) EXPECT_EQ(ours(data), parsers(data)) << data;
}

TEST(PDFContentTokenizer, ReadsRandomBytesAsTheGeneralParserDoes) {
    const std::string alphabet = "0123456789.+-/#()<>[]{}\\ \n\r\t%aAeEfFIDtrusln\x01";
    std::mt19937 random(20261217);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 40);
    for (int i = 0; i < 20000; ++i) {
        std::string data;
        for (std::size_t n = length(random); n > 0; --n) data += alphabet[pick(random)];
        ASSERT_EQ(ours(data), parsers(data)) << data;
    }
}

namespace {

struct RecordingHandler : quillar::platform::PDFContentOperatorHandler {
    std::vector<double> numbers;
    bool handleOperator(std::string_view, quillar::platform::PDFContentOperandStack& operands) override {
        std::vector<double> popped;
        while (auto n = operands.popNumber()) popped.insert(popped.begin(), *n);
        numbers.insert(numbers.end(), popped.begin(), popped.end());
        return true;
    }
};

}  // namespace

// Numbers are read as PDF writes them, whatever the C locale's decimal separator.
TEST(PDFContentTokenizer, NumbersReadAsPDFWritesThem) {
    quillar::test::TestPDFWriter writer;
    writer.addPage({.content = "1 0 0 1 72.5 -.25 cm +3 5. -7 0.125 99999999999999999999 -99999999999999999999 x"});
    auto document = quillar::platform::PDFContentDocument::fromBytes(writer.bytes());
    RecordingHandler handler;
    quillar::platform::PDFContentStream::ofPage(document.page(0)).scan(handler);
    EXPECT_EQ(handler.numbers, (std::vector<double>{1, 0, 0, 1, 72.5, -0.25, 3, 5, -7, 0.125, 1e20, -1e20}));
}
