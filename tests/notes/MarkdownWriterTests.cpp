#include <gtest/gtest.h>

#include "Quillar/notes/MarkdownWriter.h"

namespace quillar {
namespace {

TEST(MarkdownWriter, LinkEscapesThePipeOfTheTitleAndSpacesAndParenthesesOfTheAddress) {
    EXPECT_EQ(MarkdownWriter::link("A | B", "/files/my paper (final).pdf"), "[A \\| B](/files/my%20paper%20%28final%29.pdf)");
    EXPECT_EQ(MarkdownWriter::link(" two\n lines ", "a%20b"), "[two lines](a%20b)");
}

TEST(MarkdownWriter, HeadingLevelIsClamped) {
    EXPECT_EQ(MarkdownWriter::heading(0, "Title"), "# Title\n\n");
    EXPECT_EQ(MarkdownWriter::heading(3, "A\n\tB | C"), "### A B \\| C\n\n");
    EXPECT_EQ(MarkdownWriter::heading(9, "Deep"), "###### Deep\n\n");
}

TEST(MarkdownWriter, TableKeepsCellsOnOneLineAndRowsTheirOwnWidth) {
    EXPECT_EQ(MarkdownWriter::table({"Name", "Value"}, {{"a\r\n  b", "x|y"}, {"one", "two", "three"}, {}}),
              "| Name | Value |\n|---|---|\n| a b | x\\|y |\n| one | two | three |\n|  |\n");
}

}  // namespace
}  // namespace quillar
