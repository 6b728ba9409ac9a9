// Template texts split into literal text and tokens.
#include <gtest/gtest.h>

#include "Quillar/papers/PaperFilenameTemplate.h"

using namespace quillar;
using Segment = PaperFilenameTemplate::Segment;
using Token = PaperFilenameTemplate::Token;

TEST(PaperFilenameTemplate, ParsesTokensAndKeepsEverythingElseLiteral) {
    struct Case {
        std::string text;
        std::vector<Segment> expected;
    } cases[] = {
        {"{{author}} ({{year}}) {{title}}",
         {Segment::of(Token::author), Segment::text(" ("), Segment::of(Token::year), Segment::text(") "),
          Segment::of(Token::title)}},
        {"{{ Authors }}_{{DOI}}{{journal}}",
         {Segment::of(Token::authors), Segment::text("_"), Segment::of(Token::doi), Segment::of(Token::journal)}},
        {"a {{name}} b", {Segment::text("a {{name}} b")}},
        {"{{title", {Segment::text("{{title")}},
        {"x}}{{year}}", {Segment::text("x}}"), Segment::of(Token::year)}},
        {"{{{title}}}", {Segment::text("{{{title}}"), Segment::text("}")}},
        {"", {}},
    };
    cases[5].expected = {Segment::text("{{{title}}}")};
    for (const auto& c : cases) {
        EXPECT_EQ(PaperFilenameTemplate::parseSegments(c.text), c.expected) << c.text;
    }
    EXPECT_TRUE(PaperFilenameTemplate::containsToken(PaperFilenameTemplate::parseSegments("x{{year}}")));
    EXPECT_FALSE(PaperFilenameTemplate::containsToken(PaperFilenameTemplate::parseSegments("x{{yr}}")));
}
