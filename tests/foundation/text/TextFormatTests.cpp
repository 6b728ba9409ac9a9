#include <gtest/gtest.h>

#include "Quillar/foundation/text/PrintfStyleFormat.h"
#include "Quillar/foundation/text/StringsFileParser.h"

using namespace quillar;

TEST(PrintfStyleFormat, FormatsDirectivesThatFitTheirArguments) {
    using A = std::vector<FormatArgument>;
    struct Case {
        const char* format;
        A arguments;
        const char* expected;
    } cases[] = {
        {"%@ and %@", {std::string("a"), std::string("b")}, "a and b"},
        {"%2$@ before %1$@", {std::string("a"), std::string("b")}, "b before a"},
        {"%@ pages", {std::int64_t(12)}, "12 pages"},  // %@ shows a number as text
        {"%ld of %lld (%u)", {std::int64_t(1), std::int64_t(-2), std::int64_t(3)}, "1 of -2 (3)"},
        {"%05.1f%%", {3.14159}, "003.1%"},
        {"[%-4d][%4@]", {std::int64_t(7), std::string("é")}, "[7   ][   é]"},
        {"%x %C", {std::int64_t(255), std::int64_t(0x1F600)}, "ff 😀"},
        {"no directives", {std::string("unused")}, "no directives"},
        {"%1$@ %1$@", {std::string("twice")}, "twice twice"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatPrintfStyle(c.format, c.arguments), c.expected) << c.format;
    EXPECT_EQ(formatPrintfStyle("%.2f", {2.5}, ","), "2,50");
}

TEST(PrintfStyleFormat, RefusesDirectivesThatDoNotFitOrReadPastTheArguments) {
    using A = std::vector<FormatArgument>;
    struct Case {
        const char* format;
        A arguments;
    } cases[] = {
        {"%@ and %@", {std::string("one")}},
        {"%d", {std::string("3")}},
        {"%f", {std::int64_t(3)}},
        {"%s", {std::int64_t(3)}},
        {"%3$@", {std::string("a"), std::string("b")}},
        {"%0$@", {std::string("a")}},
        {"%n", {std::int64_t(0)}},
        {"%*d", {std::int64_t(3), std::int64_t(4)}},
        {"%p", {std::int64_t(1)}},
        {"%99999d", {std::int64_t(1)}},
        {"trailing %", {}},
        {"%C", {std::int64_t(0xD800)}},
    };
    for (const auto& c : cases) EXPECT_EQ(formatPrintfStyle(c.format, c.arguments), std::nullopt) << c.format;
}

TEST(StringsFileParser, ReadsPairsCommentsAndEscapes) {
    auto table = parseStringsFile(
        "\xEF\xBB\xBF/* header\n comment */\n"
        "\"plain\" = \"Text\"; // trailing comment\n"
        "\"escapes\" = \"a\\\"b\\\\c\\nd\\te\\U00e9\\101\";\n"
        "unquoted_key = \"value\";\n"
        "\"multi\"\n  =\n  \"line\nbreak\";\n"
        "\"plain\" = \"Later wins\";\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at("plain"), "Later wins");
    EXPECT_EQ(table->at("escapes"), "a\"b\\c\nd\teéA");
    EXPECT_EQ(table->at("unquoted_key"), "value");
    EXPECT_EQ(table->at("multi"), "line\nbreak");

    auto braced = parseStringsFile("{ \"k\" = \"v\"; }");
    ASSERT_TRUE(braced);
    EXPECT_EQ(braced->at("k"), "v");
}

TEST(StringsFileParser, ReadsUTF16WithAByteOrderMark) {
    std::u16string text = u"\"k\" = \"Grüße\";";
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    auto table = parseStringsFile(bytes);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->at("k"), "Grüße");
}

TEST(StringsFileParser, RefusesTextThatIsNotADictionaryOfTexts) {
    for (const char* bad : {"\"k\" = \"v\"", "\"k\" \"v\";", "\"k\" = \"v;", "/* open", "\"k\" = \"\\U12\";",
                            "{ \"k\" = \"v\";", "\"k\" = (\"v\");"})
        EXPECT_EQ(parseStringsFile(bad), std::nullopt) << bad;
    auto empty = parseStringsFile("/* nothing */\n");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}
