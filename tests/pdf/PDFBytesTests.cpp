#include <gtest/gtest.h>

#include "Quillar/pdf/objects/PDFBytes.h"
#include "Quillar/pdf/objects/PDFIncrementalWriter.h"
#include "Quillar/pdf/objects/PDFObjectReaderError.h"
#include "Quillar/pdf/objects/PDFVersion.h"

using namespace quillar;

namespace {

PDFObject parse(const std::string& text, std::size_t* end = nullptr) {
    PDFBytes bytes(text);
    std::size_t position = 0;
    auto object = bytes.parseObject(position);
    if (end) *end = position;
    return object;
}

std::string parseError(const std::string& text) {
    try {
        parse(text);
    } catch (const PDFObjectReaderError& error) {
        EXPECT_EQ(error.code(), PDFObjectReaderError::Code::malformed);
        return error.message();
    }
    return "no error";
}

// The serialised form shows kind and payload at once (strings in hex, names and reals as stored).
std::string serialized(const PDFObject& object) {
    std::string text;
    PDFIncrementalWriter::serialize(object, text);
    return text;
}

}  // namespace

TEST(PDFBytesTests, ParsesEachKindOfObject) {
    struct Case {
        std::string input;
        PDFObject::Kind kind;
        std::string serialized;
    };
    const std::vector<Case> cases = {
        {"<48656c6c6f>", PDFObject::Kind::string, "<48656C6C6F>"},
        {"<4 8 6 5>", PDFObject::Kind::string, "<4865>"},
        {"<7>", PDFObject::Kind::string, "<70>"},
        {"(a(b)c)", PDFObject::Kind::string, "<61286229" "63>"},
        {"(a\\)b)", PDFObject::Kind::string, "<612962>"},
        {"(\\101)", PDFObject::Kind::string, "<41>"},
        {"(\\0053)", PDFObject::Kind::string, "<0533>"},
        {"(\\777\\x\\\\)", PDFObject::Kind::string, "<FF785C>"},
        {"(a\\\nb)", PDFObject::Kind::string, "<6162>"},
        {"(a\\\r\nb\\n)", PDFObject::Kind::string, "<61620A>"},
        {"(a\r\nb)", PDFObject::Kind::string, "<610D0A62>"},
        {"/A#20B", PDFObject::Kind::name, "/A#20B"},
        {"/ ", PDFObject::Kind::name, "/"},
        {"+5", PDFObject::Kind::integer, "5"},
        {"-0", PDFObject::Kind::integer, "0"},
        {"-9223372036854775808", PDFObject::Kind::integer, "-9223372036854775808"},
        {".5", PDFObject::Kind::real, ".5"},
        {"-.5", PDFObject::Kind::real, "-.5"},
        {"3.", PDFObject::Kind::real, "3."},
        {"99999999999999999999", PDFObject::Kind::real, "99999999999999999999"},
        {"true", PDFObject::Kind::boolean, "true"},
        {"false", PDFObject::Kind::boolean, "false"},
        {"null", PDFObject::Kind::null, "null"},
        {"1 0 R", PDFObject::Kind::reference, "1 0 R"},
        {"% a comment\n5", PDFObject::Kind::integer, "5"},
        {"[1 2 0 R /N (x)]", PDFObject::Kind::array, "[1 2 0 R /N <78>]"},
        {"<< /A 1 /B << >> /C [] >>", PDFObject::Kind::dictionary, "<< /A 1 /B << >> /C [] >>"},
        {"<</A/B/C 2 0 R>>", PDFObject::Kind::dictionary, "<< /A /B /C 2 0 R >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        auto object = parse(c.input);
        EXPECT_EQ(object.kind(), c.kind);
        EXPECT_EQ(serialized(object), c.serialized);
    }
}

TEST(PDFBytesTests, ReferenceRuleLooksAheadWithoutConsuming) {
    std::size_t end = 0;
    EXPECT_EQ(serialized(parse("1 0 R/Type", &end)), "1 0 R");
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(serialized(parse("1 0 obj", &end)), "1");
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(serialized(parse("12 0 Rx", &end)), "12");
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(serialized(parse("12 0", &end)), "12");
    EXPECT_EQ(serialized(parse("-1 0 R", &end)), "-1");
    EXPECT_EQ(serialized(parse("1 -1 R", &end)), "1");
}

TEST(PDFBytesTests, FailuresNameWhatCouldNotBeRead) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "unexpected end"},
        {"  % only a comment", "unexpected end"},
        {std::string(17, ' ') + "]", "unexpected byte 93 at 17"},
        {")", "unexpected byte 41 at 0"},
        {"<4G>", "hex string at 3"},
        {"<414", "hex string not closed"},
        {"(abc", "string not closed"},
        {"(abc\\", "string not closed"},
        {"[1 2", "array not closed"},
        {"<< /A 1", "dictionary not closed"},
        {"<< /A 1 >", "dictionary key at 8"},
        {"<< 1 2 >>", "dictionary key at 3"},
        {"1e5", "token at 0"},
        {"[ True ]", "token at 2"},
        {"nulls", "token at 0"},
        {"1.2.3", "token at 0"},
        {"+", "token at 0"},
        {"<< /A [1 {] >>", "unexpected byte 123 at 9"},
    };
    for (const auto& [input, message] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(parseError(input), message);
    }
}

TEST(PDFBytesTests, NestingIsLimitedTo64Levels) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(parse(nested(64)).kind(), PDFObject::Kind::array);
    EXPECT_EQ(parseError(nested(65)), "nesting too deep");
    EXPECT_EQ(parseError(std::string(100000, '[')), "nesting too deep");
    EXPECT_EQ(parseError(std::string(63, '[') + "<< /A 1 >>" + std::string(63, ']')), "nesting too deep");
}

TEST(PDFBytesTests, DictionaryKeepsDuplicatesUntilSet) {
    auto object = parse("<< /A 1 /B 2 /A 2 >>");
    auto dictionary = *object.dictionaryValue();
    EXPECT_EQ(dictionary.entries.size(), 3u);
    EXPECT_EQ(dictionary.lookup("A")->intValue(), 1);
    EXPECT_TRUE(dictionary.hasDuplicateKeys());
    dictionary.set("A", PDFObject::integer(3));
    EXPECT_FALSE(dictionary.hasDuplicateKeys());
    EXPECT_EQ(serialized(PDFObject::dictionary(dictionary)), "<< /B 2 /A 3 >>");
    EXPECT_EQ(dictionary.lookup("Z"), nullptr);
}

TEST(PDFBytesTests, TextStringsDecodeUTF16BigEndianOrLatin1) {
    EXPECT_EQ(PDFObject::string(std::string("\xFE\xFF\x00\x41", 4)).textString(), "A");
    EXPECT_EQ(PDFObject::string("A\xE9").textString(), "A\u00E9");
    EXPECT_EQ(PDFObject::string("\xEF\xBB\xBF").textString(), "\u00EF\u00BB\u00BF");
    EXPECT_EQ(PDFObject::string(std::string("\xFE\xFF\xD8\x00", 4)).textString(), std::nullopt);
    EXPECT_EQ(PDFObject::string(std::string("\xFE\xFF\x00", 3)).textString(), std::nullopt);
    EXPECT_EQ(PDFObject::name("A").textString(), std::nullopt);
    for (const std::string text : {"abc", "\u00E9t\u00E9", "\u65E5\u672C", "\U0001F600"}) {
        EXPECT_EQ(pdfTextString(text).textString(), text);
    }
    EXPECT_EQ(*pdfTextString("\u00E9").stringBytes(), "\xE9");
}

TEST(PDFBytesTests, VersionParsing) {
    EXPECT_EQ(PDFVersion::parse("1.7"), (PDFVersion{1, 7}));
    EXPECT_EQ(PDFVersion::parse("1.10"), (PDFVersion{1, 10}));
    EXPECT_EQ(PDFVersion::parse("+1.7"), (PDFVersion{1, 7}));
    for (const char* text : {"1", "1.7.2", "123.4", ".7", "1.-2", "1.", "a.b", "1..2"}) {
        EXPECT_EQ(PDFVersion::parse(text), std::nullopt) << text;
    }
    EXPECT_LT((PDFVersion{1, 7}), (PDFVersion{1, 10}));
    EXPECT_LT((PDFVersion{1, 10}), (PDFVersion{2, 0}));
}

TEST(PDFBytesTests, ErrorsCompareByCaseAndMessage) {
    EXPECT_EQ(PDFObjectReaderError::malformed("x"), PDFObjectReaderError::malformed("x"));
    EXPECT_FALSE(PDFObjectReaderError::malformed("x") == PDFObjectReaderError::unsupported("x"));
    EXPECT_FALSE(PDFObjectReaderError::malformed("x") == PDFObjectReaderError::malformed("y"));
    EXPECT_EQ(PDFObjectReaderError::encrypted().message(), "");
}
