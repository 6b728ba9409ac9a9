#include <gtest/gtest.h>

#include "Quillar/pdf/CSVText.h"

using namespace quillar;

TEST(CSVText, CsvQuotingAndRows) {
    const std::vector<std::pair<TextTable, std::string>> cases = {
        {{}, ""},
        {{{}}, "\r\n"},
        {{{"a\"b\"c"}}, "\"a\"\"b\"\"c\"\r\n"},
        {{{" lead", "trail ", "in ner"}}, "\" lead\",\"trail \",in ner\r\n"},
        {{{"x\r\ny", "1,5", ""}}, "\"x\r\ny\",\"1,5\",\r\n"},
        {{{"\u3000wide"}, {"nbsp\u00A0"}}, "\"\u3000wide\"\r\n\"nbsp\u00A0\"\r\n"},
        {{{"a", "b", "c"}, {"d"}}, "a,b,c\r\nd\r\n"},
        {{{"=1+2", "é"}}, "=1+2,é\r\n"},
    };
    for (const auto& [rows, expected] : cases) EXPECT_EQ(csvText(rows), expected);
}

TEST(CSVText, CsvDataStartsWithTheMarkWhenAsked) {
    EXPECT_EQ(csvData({}, true), "\xEF\xBB\xBF");
    EXPECT_EQ(csvData({}, false), "");
    EXPECT_EQ(csvData({{"a", "b"}}, true), "\xEF\xBB\xBF" "a,b\r\n");
}

TEST(CSVText, TsvFlattensTabsAndLineBreaks) {
    const std::vector<std::pair<TextTable, std::string>> cases = {
        {{}, ""},
        {{{"a\tb", "x\r\ny", "p\nq\rr", "\"q\""}}, "a b\tx y\tp q r\t\"q\"\n"},
        {{{"\r\r\n\n"}}, "   \n"},
        {{{"a"}, {}, {"b", "c"}}, "a\n\nb\tc\n"},
    };
    for (const auto& [rows, expected] : cases) EXPECT_EQ(tsvText(rows), expected);
}
